#pragma once

#include <QWidget>

class QLineEdit;
class QWebEngineProfile;
class QWebEngineView;

// A small browser window of our own for local pages: the user guide, and the preview of a
// written page where the desktop's browser cannot show it. Back, Forward and Find in page;
// links are followed between the pages of its folder only. Its profile is off the record and
// guarded (TLocalFilesGuard): nothing from the network, and scripts read no file outside the
// folder.
class TfrmWebWindow : public QWidget
{
    Q_OBJECT
public:
    // pageFiles: pages may show the pictures and media they name outside the folder (written
    // preview pages refer to them where they lie).
    TfrmWebWindow(const QString &folder, bool pageFiles, const QString &title,
                  QWidget *parent = nullptr);
    ~TfrmWebWindow() override;

    // Shows file (inside the folder; anything else is refused) and brings the window up.
    void showFile(const QString &file);
    QString folder() const { return m_folder; }
    QWebEngineView *view() const { return m_view; }
    // Finds text in the page, backwards when backward.
    void find(const QString &text, bool backward = false);

private:
    QString m_folder;
    QString m_title;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    QLineEdit *m_find = nullptr;
};
