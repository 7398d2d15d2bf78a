// Opens a written page in headless Chromium, served over loopback HTTP as a web server would
// (frames are then of the same origin), and reads what the page's probe script reported.
#pragma once

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

inline const QString kChromium = QStringLiteral("/usr/bin/chromium");

// The JSON object the probe left in <pre id="quillprobe"> after budgetMs of virtual time on
// folder/page; empty, with error set, when the server, the browser or the probe failed.
inline QJsonObject ProbeServedPage(const QString &folder, const QString &page, int budgetMs,
                                   QString &error)
{
    QProcess server;
    server.setWorkingDirectory(folder);
    server.start("/usr/bin/python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1"});
    if (!server.waitForStarted()) {
        error = QStringLiteral("the HTTP server did not start");
        return {};
    }
    QString port;
    for (QDeadlineTimer deadline(20000); port.isEmpty() && !deadline.hasExpired();) {
        server.waitForReadyRead(200);
        port = QRegularExpression("port (\\d+)")
                   .match(QString::fromUtf8(server.peek(4096)))
                   .captured(1);
    }
    if (port.isEmpty()) {
        server.kill();
        server.waitForFinished(5000);
        error = QStringLiteral("the HTTP server named no port");
        return {};
    }
    QTemporaryDir profile;
    QProcess browser;
    browser.start(kChromium,
                  {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--mute-audio",
                   "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1",
                   "--user-data-dir=" + profile.path(), "--window-size=1280,1024",
                   "--virtual-time-budget=" + QString::number(budgetMs), "--dump-dom",
                   "http://127.0.0.1:" + port + "/" + page});
    const bool finished = browser.waitForFinished(300000);
    server.terminate();
    server.waitForFinished(5000);
    if (!finished) {
        browser.kill();
        browser.waitForFinished(5000);
        error = QStringLiteral("Chromium did not finish");
        return {};
    }
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    const QRegularExpressionMatch match
        = QRegularExpression("<pre id=\"quillprobe\">(.*?)</pre>").match(dom);
    if (!match.hasMatch()) {
        error = dom.right(2000);
        return {};
    }
    QString json = match.captured(1);
    json.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
    return QJsonDocument::fromJson(json.toUtf8()).object();
}
