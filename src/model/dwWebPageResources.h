#pragma once

#include <QString>
#include <QStringList>

// The unique target rule of a project saved with its resources: fileName made unique against
// the targets already in known (entries 2k+1, compared ignoring case). A listed target whose
// source is the same file (same path, or same bytes) is reused; otherwise the next numbered
// name is tried. A new pair (source, target) is appended to fileList and to known.
QString UniqueResourceTarget(const QString &source, const QString &fileName,
                             QStringList &fileList, QStringList &known);

// Whether the two files hold the same bytes.
bool SameFileContent(const QString &a, const QString &b);
