#include "gwErrors.h"
#include "gwMessages.h"

#include <QtTest>

class RecordingMessages : public TMessageService
{
public:
    explicit RecordingMessages(QStringList *log)
        : m_log(log)
    {}
    void show(const QString &text) override { m_log->append(text); }
    int ask(const QString &text, const QList<int> &, Icon) override
    {
        m_log->append(text);
        return No;
    }

private:
    QStringList *m_log;
};

class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    void installedServiceReceivesMessages()
    {
        QStringList log;
        auto previous = SetMessageService(std::make_unique<RecordingMessages>(&log));
        ShowMessageBox(QStringLiteral("Save Failed! "));
        QCOMPARE(AskMessageBox(QStringLiteral("Save changes?"),
                               {TMessageService::Yes, TMessageService::No}),
                 int(TMessageService::No));
        SetMessageService(std::move(previous));
        QCOMPARE(log, QStringList({"Save Failed! ", "Save changes?"}));
    }

    void assertionCarriesItsMessage()
    {
        try {
            QuillAssert(false, "Invalid Page Node");
            QFAIL("no exception");
        } catch (const EQuillAssertion &e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid Page Node"));
        }
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
