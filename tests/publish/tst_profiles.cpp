/*
 * Tests TPublishProfiles, which loads and saves the profile file Publish.dat and keeps passwords
 * in a password store. init installs a new TMemoryPasswordStore through SetPasswordStore before
 * each test and keeps a raw pointer to it, so tests can inspect its entries and switch its
 * availability; cleanup puts the previous store back. The cases cover clear passwords moving into
 * the store, a round trip against a golden file, file permissions, refusing to save after a failed
 * load, leaving an unchanged file untouched, and proposing and validating profile names.
 */
#include "../common/RecordingMessages.h"
#include "../common/TestFiles.h"
#include "cwFtpSiteInfo.h"
#include "cwPasswordStore.h"

#include <QtTest>

namespace {

// Only the profile name and host are set; every other field keeps its default.
TFTPSiteInfo site(const QString &name, const QString &host)
{
    TFTPSiteInfo info;
    info.ProfileName = name;
    info.Host = host;
    return info;
}

} // namespace

class TestProfiles : public QObject
{
    Q_OBJECT
    TMemoryPasswordStore *m_store = nullptr;
    // This holds the store SetPasswordStore replaced, so cleanup can reinstall it.
    std::unique_ptr<TPasswordStore> m_previous;

private slots:
    void init()
    {
        auto store = std::make_unique<TMemoryPasswordStore>();
        // The pointer is taken before the store is moved into SetPasswordStore, and it stays
        // usable until cleanup replaces that store.
        m_store = store.get();
        m_previous = SetPasswordStore(std::move(store));
    }
    void cleanup() { SetPasswordStore(std::move(m_previous)); }

    // Without a keyring a clear password of an older file is written back as it was at every
    // save (mode 0600) and the user is told once a session; when a keyring answers later it
    // moves there. (First in the file: the session's one message is this test's.)
    void clearPasswordKeptUntilAKeyringAnswers()
    {
        QStringList shown;
        // Messages are recorded instead of shown, so the test can count them.
        auto previous = SetMessageService(std::make_unique<TRecordingMessages>(&shown));
        m_store->available = false;
        QTemporaryDir dir;
        const QString path = dir.filePath("Publish.dat");
        // The value "pa ss=word" contains "=", so only the first "=" may split the key from its
        // value.
        WriteTestFile(path,
                      "[Old]\r\nHost=h\r\nPassword=pa ss=word\r\nPort=21\r\n"
                      "[Other]\r\nHost=o\r\nPassword=changed later\r\n");
        TPublishProfiles profiles;
        QVERIFY(profiles.load(path));
        profiles.sites.append(site("New", "n"));
        // sites[1] is the [Other] section. Neither its old clear password nor the newly typed one
        // may be written to the file.
        profiles.sites[1].Password = "typed anew"; // kept in memory only, as typed passwords are
        QVERIFY(profiles.save());
        QByteArray text = ReadTestFile(path);
        // On save the file is written with LF line endings, and with empty RemoteFolder and
        // UserName keys placed before Password.
        QVERIFY2(text.contains("[Old]\nHost=h\nRemoteFolder=\nUserName=\nPassword=pa ss=word\n"),
                 text.constData());
        QVERIFY(!text.contains("changed later"));
        QVERIFY(!text.contains("typed anew"));
        // The 0x0fff mask keeps only the permission bits, and only owner read and write may be
        // set.
        QCOMPARE(QFileInfo(path).permissions() & 0x0fff,
                 QFileDevice::ReadUser | QFileDevice::WriteUser);
        TPublishProfiles again;
        QVERIFY(again.load(path));
        QCOMPARE(again.sites.at(0).Password, QString("pa ss=word"));
        QCOMPARE(shown.size(), 1); // once a session, however often the file is read

        // Once the store answers, the next save moves the clear password into it and drops it from
        // the file.
        m_store->available = true;
        QVERIFY(again.save());
        QCOMPARE(m_store->entries.value(TPublishProfiles::passwordKey("Old")),
                 QString("pa ss=word"));
        QVERIFY(!ReadTestFile(path).contains("pa ss"));
        SetMessageService(std::move(previous));
    }

    void roundTripAgainstGoldenFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Publish.dat");
        QVERIFY(QFile::copy(QUILL_TEST_DATA_DIR "/Publish.in.dat", path));
        // The store already holds a password for "Main Site", and load is expected to return it.
        m_store->entries.insert(TPublishProfiles::passwordKey("Main Site"), "kept");
        TPublishProfiles profiles;
        QVERIFY(profiles.load(path));
        QCOMPARE(profiles.sites.size(), 4);
        const TFTPSiteInfo &main = profiles.sites.at(0);
        QCOMPARE(main.Host, QString("ftp.example.com"));
        QCOMPARE(main.Port, 2121);
        QCOMPARE(main.Password, QString("kept"));
        QVERIFY(main.Passive && !main.Tls);
        // When a section has no Host key, the section name is used as the host.
        QCOMPARE(profiles.sites.at(1).Host, QString("no host")); // the section name
        QCOMPARE(profiles.sites.at(1).Port, 21);
        QVERIFY(!profiles.sites.at(1).Passive);
        QCOMPARE(profiles.sites.at(2).ProfileName, QString("Spaced = Name"));
        QVERIFY(profiles.sites.at(2).Tls);

        TFTPSiteInfo added;
        // This proposal is "New Server", the key under which its password is looked up after the
        // save.
        added.ProfileName = profiles.proposeName();
        added.Host = "new.example.com";
        added.UserName = "me";
        added.Password = "typed \"secret\"";
        added.Passive = true;
        profiles.sites.append(added);
        QVERIFY(profiles.save());
        // The saved file must match the golden file byte for byte.
        QCOMPARE(ReadTestFile(path), ReadTestFile(QUILL_TEST_DATA_DIR "/Publish.golden.dat"));
        const QFile::Permissions permissions = QFileInfo(path).permissions();
        QVERIFY(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // The 0x00ff mask covers the group and other bits, and all of them must be clear.
        QCOMPARE(int(permissions & 0x00ff), 0); // nothing for group and others
        QCOMPARE(m_store->entries.value(TPublishProfiles::passwordKey("New Server")),
                 QString("typed \"secret\""));

        // Reading it back gives the same list, passwords from the store.
        TPublishProfiles again;
        QVERIFY(again.load(path));
        // Loading the file again gives back the same list, with passwords taken from the store.
        QCOMPARE(again.sites, profiles.sites);
    }

    void clearPasswordMovesToTheStore_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::newRow("keyring answers") << true;
        QTest::newRow("no keyring") << false;
    }
    void clearPasswordMovesToTheStore()
    {
        QFETCH(bool, keyring);
        m_store->available = keyring;
        QTemporaryDir dir;
        const QString path = dir.filePath("Publish.dat");
        const QByteArray old = "[Old]\r\nHost=h\r\nPassword=pa ss=word\r\nPort=21\r\n";
        WriteTestFile(path, old);
        TPublishProfiles profiles;
        QVERIFY(profiles.load(path));
        QCOMPARE(profiles.sites.at(0).Password, QString("pa ss=word"));
        // With a keyring available, load itself moves the password and rewrites the file with an
        // empty Password value.
        if (keyring) {
            QCOMPARE(m_store->entries.value(TPublishProfiles::passwordKey("Old")),
                     QString("pa ss=word"));
            QVERIFY(!ReadTestFile(path).contains("pa ss"));
            QVERIFY(ReadTestFile(path).contains("Password=\n"));
        } else {
            // Nothing to move it to: the file stays as it was until the list is saved.
            QCOMPARE(ReadTestFile(path), old);
        }
    }

    void neverWritesAfterAFailedLoad()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Publish.dat");
        // A directory at the file's path exists but cannot be read as a profile file.
        QVERIFY(QDir().mkpath(path)); // something that exists but cannot be read as a file
        TPublishProfiles profiles;
        QVERIFY(!profiles.load(path));
        QVERIFY(profiles.loadFailed());
        profiles.sites.append(site("x", "h"));
        // After a failed load, save must refuse to write, so the directory is left untouched.
        QVERIFY(!profiles.save());
        QVERIFY(QFileInfo(path).isDir());
    }

    void unchangedListIsNotWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Publish.dat");
        QVERIFY(QFile::copy(QUILL_TEST_DATA_DIR "/Publish.golden.dat", path));
        const QDateTime before = QFileInfo(path).lastModified();
        // The 20 ms pause makes any rewrite show up as a new modification time.
        QTest::qWait(20);
        TPublishProfiles profiles;
        QVERIFY(profiles.load(path));
        QVERIFY(profiles.save());
        QCOMPARE(QFileInfo(path).lastModified(), before);
        // Deleting a profile removes its password from the store too.
        profiles.sites[4].Password = "pw";
        QVERIFY(profiles.save());
        QVERIFY(m_store->entries.contains(TPublishProfiles::passwordKey("New Server")));
        profiles.sites.removeLast();
        QVERIFY(profiles.save());
        QVERIFY(!m_store->entries.contains(TPublishProfiles::passwordKey("New Server")));
    }

    void proposedNamesAndValidation_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<QString>("message");
        const QString inUse = "The profile name you specified is already in use. \r\nPlease try a "
                              "different profile name!\r\n";
        QTest::newRow("first") << QStringList {} << "a"
                               << "h" << -1 << "New Server"
                               << "";
        // Names are compared regardless of case, so "new server1" counts as taken and the next
        // free number is 2.
        QTest::newRow("numbered") << QStringList {"New Server", "new server1"} << ""
                                  << "h" << -1 << "New Server2"
                                  << "The profile name should not be empty.\r\n";
        QTest::newRow("no host") << QStringList {"a"} << "a"
                                 << "" << -1 << "New Server"
                                 << "The host name should not be empty.\r\n";
        // Index -1 stands for a new profile; index 1 with the name "ALPHA" clashes with profile 0,
        // "Alpha".
        QTest::newRow("other case") << QStringList {"Alpha", "Beta"} << "ALPHA"
                                    << "h" << 1 << "New Server" << inUse;
        // At index 0 the name belongs to the profile being edited, so it is not reported as in
        // use.
        QTest::newRow("own name") << QStringList {"Alpha", "Beta"} << "ALPHA"
                                  << "h" << 0 << "New Server"
                                  << "";
    }
    void proposedNamesAndValidation()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, host);
        QFETCH(int, index);
        QFETCH(QString, proposal);
        QFETCH(QString, message);
        TPublishProfiles profiles;
        for (const QString &existingName : existing)
            profiles.sites.append(site(existingName, "h"));
        QCOMPARE(profiles.proposeName(), proposal);
        QCOMPARE(profiles.validate(site(name, host), index), message);
    }
};

QTEST_GUILESS_MAIN(TestProfiles)
#include "tst_profiles.moc"
