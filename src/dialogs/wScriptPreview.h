#pragma once

#include <QWebEngineView>

class QWebEngineProfile;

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
