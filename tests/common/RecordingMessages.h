// A message service for tests: records every text shown or asked and gives a fixed answer.
#pragma once

#include "gwMessages.h"

#include <QStringList>

class TRecordingMessages : public TMessageService
{
public:
    static constexpr int FirstButton = -1; // answer with the first button offered

    explicit TRecordingMessages(QStringList *log, int answer = FirstButton)
        : m_log(log)
        , m_answer(answer)
    {
    }
    void show(const QString &text) override { m_log->append(text); }
    int ask(const QString &text, const QList<int> &buttons, Icon) override
    {
        m_log->append(text);
        return m_answer == FirstButton ? buttons.value(0, Ok) : m_answer;
    }

private:
    QStringList *m_log;
    int m_answer;
};
