/*
 * Reads and writes the publish choices in the "Publish" section of the configuration INI. The
 * defaults when a key is absent are PublishType 1, with Backup, SitePublish, PublishAll and
 * CheckFirst on and ChangedOnly, Staged, Verify and DeleteOrphans off. SubDir, DlSubDir and
 * DefaultExt come from Config() rather than this section, and SavePublishOptions does not write
 * them.
 */
#include "cwPublishOptions.h"

#include "gwConfig.h"

namespace {
const QString kSection = QStringLiteral("Publish");
}

TPublishOptions LoadPublishOptions()
{
    const TIniFile &ini = ConfigIni();
    TPublishOptions options;
    options.PublishType = ini.ReadInteger(kSection, QStringLiteral("PublishType"), 1);
    options.LastChoice = ini.ReadString(kSection, QStringLiteral("LastChoice"), QString());
    options.LastPath = ini.ReadString(kSection, QStringLiteral("LastPath"), QString());
    options.Backup = ini.ReadBool(kSection, QStringLiteral("Backup"), true);
    options.SitePublish = ini.ReadBool(kSection, QStringLiteral("SitePublish"), true);
    options.PublishAll = ini.ReadBool(kSection, QStringLiteral("PublishAll"), true);
    options.ChangedOnly = ini.ReadBool(kSection, QStringLiteral("ChangedOnly"), false);
    options.Staged = ini.ReadBool(kSection, QStringLiteral("Staged"), false);
    options.Verify = ini.ReadBool(kSection, QStringLiteral("Verify"), false);
    options.DeleteOrphans = ini.ReadBool(kSection, QStringLiteral("DeleteOrphans"), false);
    // CheckFirst is stored under the key "CheckBeforePublish"; load and save must keep the same
    // key, or the saved choice is no longer read.
    options.CheckFirst = ini.ReadBool(kSection, QStringLiteral("CheckBeforePublish"), true);
    // These three reflect the global configuration at load time; changing them in the returned
    // options has no effect through SavePublishOptions.
    options.SubDir = Config().SubDir;
    options.DlSubDir = Config().DlSubDir;
    options.DefaultExt = Config().DefaultExt;
    return options;
}

bool SavePublishOptions(const TPublishOptions &options)
{
    TIniFile &ini = ConfigIni();
    ini.WriteInteger(kSection, QStringLiteral("PublishType"), options.PublishType);
    ini.WriteString(kSection, QStringLiteral("LastChoice"), options.LastChoice);
    ini.WriteString(kSection, QStringLiteral("LastPath"), options.LastPath);
    ini.WriteBool(kSection, QStringLiteral("Backup"), options.Backup);
    ini.WriteBool(kSection, QStringLiteral("SitePublish"), options.SitePublish);
    ini.WriteBool(kSection, QStringLiteral("PublishAll"), options.PublishAll);
    ini.WriteBool(kSection, QStringLiteral("ChangedOnly"), options.ChangedOnly);
    ini.WriteBool(kSection, QStringLiteral("Staged"), options.Staged);
    ini.WriteBool(kSection, QStringLiteral("Verify"), options.Verify);
    ini.WriteBool(kSection, QStringLiteral("DeleteOrphans"), options.DeleteOrphans);
    ini.WriteBool(kSection, QStringLiteral("CheckBeforePublish"), options.CheckFirst);
    // Reports whether the INI could be saved; the values were written into the INI before this
    // regardless.
    return ini.Save();
}
