#pragma once

#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

class QWebEngineProfile;
class QWebEngineSettings;

// Keeps the pages of a profile to local files: nothing from the network, and local files
// only inside folder. With pageFiles, the pictures, media, styles, scripts, fonts and inline
// frames a page names are taken wherever they lie on this computer (a written page refers to
// them where they are); scripts still read nothing outside folder.
class TLocalFilesGuard : public QWebEngineUrlRequestInterceptor
{
public:
    TLocalFilesGuard(QString folder, bool pageFiles, QObject *parent);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
    // Whether path lies inside folder, also through symbolic links.
    static bool InsideFolder(const QString &folder, const QString &path);

private:
    QString m_folder;
    bool m_pageFiles;
};

// An off-the-record profile (nothing kept on disk) guarded by TLocalFilesGuard.
QWebEngineProfile *NewGuardedProfile(const QString &folder, bool pageFiles, QObject *parent);
// What pages of such a profile may do: scripts run, but open no windows, read no clipboard
// and reach no remote address; no plug-ins, no navigation by dropping files.
void ApplyGuardedSettings(QWebEngineSettings *settings);

// The preview of a script: runs the script page it is given, reads local files only inside
// its folder, never navigates away from the page and never opens a window or a message box.
class TScriptPreview : public QWebEngineView
{
    Q_OBJECT
public:
    TScriptPreview(const QString &folder, QWidget *parent = nullptr);
    ~TScriptPreview() override;
    // Loads file (which must lie in the folder).
    void showFile(const QString &file);
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    QWebEngineProfile *m_profile = nullptr;
};
