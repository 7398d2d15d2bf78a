#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A real FTP server (pyftpdlib) on 127.0.0.1 with a temporary root, started for one test.
class FtpTestServer
{
public:
    struct Options
    {
        QString failStor;
        // Passed on only when greater than zero.
        int throttle = 0;
        QString certFile, keyFile; // both set: TLS required
        bool refuseRenameOver = false;
        bool noMlsd = false;
        QString fakeEntry; // a file name every folder listing shows besides the real ones
    };

    static constexpr const char *user = "webmaster";
    // Tests check that no line the client displays contains this value.
    static constexpr const char *password = "s3cret pass";

    bool start() { return start(Options()); }
    bool start(const Options &options)
    {
        // The root has to exist before the script is told to serve it.
        QDir(m_dir.path()).mkpath(QStringLiteral("root"));
        QStringList args {QStringLiteral(QUILL_TEST_DATA_DIR "/ftpserver.py"),
                          QStringLiteral("--root"),
                          root(),
                          QStringLiteral("--user"),
                          QString::fromLatin1(user),
                          QStringLiteral("--password"),
                          QString::fromLatin1(password),
                          QStringLiteral("--log"),
                          logPath()};
        if (!options.failStor.isEmpty())
            args << QStringLiteral("--fail-stor") << options.failStor;
        if (options.throttle > 0)
            args << QStringLiteral("--throttle") << QString::number(options.throttle);
        if (options.noMlsd)
            args << QStringLiteral("--no-mlsd");
        if (!options.fakeEntry.isEmpty())
            args << QStringLiteral("--fake-entry") << options.fakeEntry;
        if (options.refuseRenameOver)
            args << QStringLiteral("--refuse-rename-over");
        if (!options.certFile.isEmpty())
            args << QStringLiteral("--tls") << options.certFile << options.keyFile;
        // The script's standard error goes straight to the test's, so only its standard output is
        // read while looking for the port.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        if (!m_process.waitForStarted(5000))
            return false;
        // Each wait gives up after 10 s without new output, and lines other than the port line are
        // skipped.
        while (m_process.waitForReadyRead(10000)) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                // For example "PORT 40123" gives mid(5) = "40123", so the port is 40123.
                m_port = line.mid(5).toInt();
                return true;
            }
        }
        // Reached when the script ended or stayed silent before printing its port.
        return false;
    }

    ~FtpTestServer()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }

    int port() const { return m_port; }
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("server.log")); }
    // "STOR <a|i> <path relative to the root>" per upload the server was asked for, then
    // "RNTO <from> <to>" and "DELE <path>" per rename and deletion.
    QStringList stores() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // A log that is missing or empty gives an empty list.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString tempPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
