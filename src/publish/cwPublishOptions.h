#pragma once

#include "cwPublishDialogRules.h"

// The Publish dialog's options in Config.Dat (section Publish) with the folder names and the
// page extension of section Export.
TPublishOptions LoadPublishOptions();
// Writes PublishType, LastChoice, LastPath, Backup, SitePublish, PublishAll, the options
// beyond a plain publication and CheckBeforePublish, and saves the file at once. False when
// it cannot be written.
bool SavePublishOptions(const TPublishOptions &options);
