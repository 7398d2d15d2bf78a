// Desktop services for tests: a folder picker that gives a fixed folder, and a browser and a
// mail program that only record what they were asked to open.
#pragma once

#include "gwDesktop.h"

#include <QStringList>

class TRecordingDesktop : public TDesktopServices
{
public:
    TRecordingDesktop(QString folder, QStringList &opened)
        : m_folder(std::move(folder))
        , m_opened(opened)
    {
    }
    bool BrowseForFolder(const QString &, const QString &, QString &folder) override
    {
        folder = m_folder;
        return !m_folder.isEmpty();
    }
    bool OpenInBrowser(const QString &target) override
    {
        m_opened << target;
        return launches;
    }
    bool RunningAsRoot() const override { return asRoot; }
    bool ShowHintDialog(const QString &, bool &) override { return false; }
    // Recorded as "mail:" and the file.
    bool ComposeMailWithAttachment(const QString &file) override
    {
        m_opened << QStringLiteral("mail:") + file;
        return true;
    }

    bool launches = true; // what the browser's launcher reports
    bool asRoot = false;

private:
    QString m_folder;
    QStringList &m_opened;
};
