#pragma once

#include "cwFtpClient.h"

#include <QByteArray>
#include <QList>

// The names of a folder listing as the server sent it: MLSD facts ("type=file;size=12; a.gif")
// or a Unix LIST ("-rw-r--r-- 1 owner group 12 Jan 01 12:00 a.gif"). Lines it cannot read,
// the "." and ".." entries and names with a "/" are left out.
QList<TFtpListEntry> ParseFtpListing(const QByteArray &text, bool mlsd);
