#pragma once

#include "EditorSettings.h"

#include <QMainWindow>

#include <memory>

class TMRUManager;
class TfrmEditMain;

// The frame window of the run: makes the folders, reads the settings and the recent lists,
// hosts the one editing window, and at the end writes the settings back and removes the
// run's work folder.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    // file: the project named on the command line, or empty.
    explicit TfrmMain(const QString &file);
    ~TfrmMain() override;

    TfrmEditMain *editor() const { return m_editor; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TEditorSettings m_settings;
    std::unique_ptr<TMRUManager> m_recentFiles;
    std::unique_ptr<TMRUManager> m_recentUrls;
    TfrmEditMain *m_editor = nullptr;
};
