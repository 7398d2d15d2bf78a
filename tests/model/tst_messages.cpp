/*
 * Tests that ShowMessageBox and AskMessageBox go through the service SetMessageService installs,
 * and that a failed QuillAssert throws EQuillAssertion carrying its text. The recorder logs each
 * prompt in order and answers No.
 */
#include "../common/RecordingMessages.h"
#include "gwErrors.h"
#include "gwMessages.h"

#include <QtTest>

class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    void installedServiceReceivesMessages()
    {
        QStringList log;
        auto previous
            = SetMessageService(std::make_unique<TRecordingMessages>(&log, TMessageService::No));
        ShowMessageBox(QStringLiteral("Save Failed! "));
        QCOMPARE(AskMessageBox(QStringLiteral("Save changes?"),
                               {TMessageService::Yes, TMessageService::No}),
                 int(TMessageService::No));
        // Restored before comparing, since a failing QCOMPARE returns at once and would leave the
        // recorder installed.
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
