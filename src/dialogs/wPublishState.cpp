/*
 * Shows an upload run. The engine's logAppended adds lines to the log, and its changed signal
 * calls refresh, which copies progress and button state into the widgets. Stop is wired to the
 * engine and Exit to accept. A single-shot 200 ms timer, started when the window is first shown,
 * calls the engine's start, so the window appears before the run begins.
 */
#include "wPublishState.h"

#include "cwPublishEngine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

TfrmPublishState::TfrmPublishState(TPublishEngine *run, QWidget *parent)
    : QDialog(parent)
    , m_run(run)
{
    setWindowTitle(QStringLiteral("Publish State"));
    PB = new QProgressBar;
    PB->setTextVisible(false);
    pb1 = new QProgressBar;
    pb1->setTextVisible(false);
    MsgMemo = new QPlainTextEdit;
    MsgMemo->setReadOnly(true);
    MsgMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The log keeps at most 20000 lines; older ones are dropped.
    MsgMemo->setMaximumBlockCount(20000);
    btnStop = new QPushButton(QStringLiteral("&Stop"));
    btnOK = new QPushButton(QStringLiteral("&Exit"));
    btnOK->setEnabled(false);
    TimerPublish = new QTimer(this);
    TimerPublish->setSingleShot(true);
    TimerPublish->setInterval(200);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStop);
    buttons->addWidget(btnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Transfer Progress:")));
    layout->addWidget(PB);
    layout->addWidget(pb1);
    layout->addWidget(new QLabel(QStringLiteral("Message:")));
    layout->addWidget(MsgMemo, 1);
    layout->addLayout(buttons);
    resize(520, 400);

    connect(TimerPublish, &QTimer::timeout, m_run, &TPublishEngine::start);
    connect(btnStop, &QPushButton::clicked, m_run, &TPublishEngine::stopClicked);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_run, &TPublishEngine::logAppended, MsgMemo, &QPlainTextEdit::appendPlainText);
    connect(m_run, &TPublishEngine::changed, this, &TfrmPublishState::refresh);
}

void TfrmPublishState::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A later show, such as after a hide, does not start the run again once the log has lines or
    // the timer is pending.
    if (!TimerPublish->isActive() && m_run->log.isEmpty())
        TimerPublish->start();
}

void TfrmPublishState::reject()
{
    // Closing the window stops a run that is still going.
    if (!m_run->Finished && m_run->stopCaption == QLatin1String("&Stop"))
        m_run->stopClicked();
    QDialog::reject();
}

void TfrmPublishState::refresh()
{
    PB->setMaximum(m_run->overallMax);
    PB->setValue(m_run->overallPos);
    // Bars count in int: large files are shown in coarser units.
    int shift = 0;
    while ((m_run->fileMax >> shift) > INT_MAX)
        ++shift;
    // At least 1, because a QProgressBar with 0 as both minimum and maximum shows a busy
    // indicator.
    pb1->setMaximum(int(std::max<qint64>(m_run->fileMax >> shift, 1)));
    pb1->setValue(int(m_run->filePos >> shift));
    pb1->setVisible(m_run->fileBarVisible);
    btnStop->setText(m_run->stopCaption);
    btnStop->setEnabled(m_run->stopEnabled);
    btnOK->setEnabled(m_run->exitEnabled);
}
