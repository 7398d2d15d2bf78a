#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TPublishEngine;

// "Publish State": shows one upload run (its bars, log and buttons) and starts it 200 ms after
// it appears. "&Exit" closes it with the OK result; the run itself lives in TPublishEngine.
class TfrmPublishState : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPublishState(TPublishEngine *run, QWidget *parent = nullptr);

    QProgressBar *PB;
    QProgressBar *pb1;
    QPlainTextEdit *MsgMemo;
    QPushButton *btnStop;
    QPushButton *btnOK;
    QTimer *TimerPublish;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void refresh();
    TPublishEngine *m_run;
};
