#pragma once

#include "EditorSettings.h"
#include "gwSession.h"

#include <QMainWindow>

class TfrmEditMain;

// The frame window of the run: starts the run's session (folders, settings, recent lists),
// hosts the one editing window, and when destroyed writes the settings and the recent lists
// back and removes the run's work folder (TAppSession::Finish).
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    // file: the project named on the command line, or empty.
    explicit TfrmMain(const QString &file);
    ~TfrmMain() override;

    TfrmEditMain *editor() const { return m_editor; }
    TAppSession &session() { return m_session; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TAppSession m_session;
    TEditorSettings m_settings;
    TfrmEditMain *m_editor = nullptr;
};
