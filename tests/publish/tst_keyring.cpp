// The desktop keyring store as the program uses it: a wait that gives up leaves the keyring's
// job running to its end rather than destroying it mid-call.
#include "cwPasswordStore.h"

#include <QtTest>

class TestKeyring : public QObject
{
    Q_OBJECT
private slots:
    void jobOutlivesTheWait()
    {
        // No wait at all: every job is still on its way when the call returns.
        TKeychainPasswordStore store(0);
        QString password = QStringLiteral("unchanged");
        const TPasswordStore::Result first = store.read(QStringLiteral("Publish/nothing"), &password);
        QCOMPARE(first, TPasswordStore::Unavailable);
        QCOMPARE(password, QStringLiteral("unchanged"));
        // The jobs end (or fail) later and free themselves; nothing refers to the call's stack.
        store.prefetch({QStringLiteral("Publish/a"), QStringLiteral("Publish/b")});
        QCOMPARE(store.write(QStringLiteral("Publish/a"), QStringLiteral("x")),
                 TPasswordStore::Unavailable);
        QTest::qWait(2000);
        // Once it did not answer, the keyring is not asked again in this session.
        QCOMPARE(store.read(QStringLiteral("Publish/a"), &password), TPasswordStore::Unavailable);
    }
};

QTEST_GUILESS_MAIN(TestKeyring)
#include "tst_keyring.moc"
