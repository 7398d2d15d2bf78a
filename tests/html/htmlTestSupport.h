#pragma once

// Fixture projects of tests/html/data: "@DATA@" in a site.wss stands for the fixture's own
// folder, so projects refer to the pictures beside them wherever the tree lies.

#include "cwPublishRun.h"
#include "dwWebSite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

inline QString FixtureDir(const QString &project)
{
    return QStringLiteral(QUILL_TEST_DATA_DIR "/") + project;
}

inline QString DataComponentFolder()
{
    const QByteArray data = qgetenv("QUILLMARK_DATA");
    return QString::fromLocal8Bit(data.isEmpty() ? QByteArray(QUILL_SOURCE_DIR "/data") : data)
           + QStringLiteral("/Component/");
}

// Loads tests/html/data/<project>/site.wss with "@DATA@" resolved, through a copy in temp.
inline std::unique_ptr<TXMLWebSite> LoadFixture(const QString &project, const QTemporaryDir &temp)
{
    QFile in(FixtureDir(project) + QStringLiteral("/site.wss"));
    if (!in.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray text = in.readAll();
    text.replace("@DATA@", FixtureDir(project).toUtf8());
    const QString path = temp.filePath(project + QStringLiteral(".wss"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return nullptr;
    out.close();
    auto site = std::make_unique<TXMLWebSite>();
    if (site->LoadFromFile(path) != 1)
        return nullptr;
    return site;
}

// A run with the program's data files, a private work folder and a fixed site style text. It
// writes Classic HTML, whose pages the golden files hold; a test of the standards output sets
// run.output itself.
inline TPublishRun FixtureRun(const TXMLWebSite *site, const QString &workFolder, bool acFix = true)
{
    TPublishRun run;
    run.output = TPageOutput::Classic;
    if (site)
        IndexPages(run, *site);
    run.settings.componentFolder = DataComponentFolder();
    run.settings.workFolder = workFolder + QLatin1Char('/');
    run.settings.enableIEAcFix = acFix;
    run.siteStyleText = QStringLiteral("<!-- site style -->");
    return run;
}

// Machine paths in written text replaced by placeholders.
inline QByteArray Normalised(QByteArray text, const QString &dataDir, const QString &workDir)
{
    for (const auto &[path, mark] : {std::pair{dataDir, QByteArray("@DATA@")},
                                     std::pair{workDir, QByteArray("@WORK@")}}) {
        const QByteArray bytes = QDir::cleanPath(path).toUtf8();
        text.replace(bytes, mark);
        text.replace(bytes.mid(1), mark); // file URLs drop the leading '/'
    }
    return text;
}

// Compares with a golden file; on a difference writes the actual text beside it. With
// QUILL_UPDATE_GOLDEN set the golden file is (re)written instead.
inline bool MatchesGolden(const QByteArray &actual, const QString &goldenPath)
{
    if (qEnvironmentVariableIsSet("QUILL_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(goldenPath).path());
        QFile out(goldenPath);
        return out.open(QIODevice::WriteOnly) && out.write(actual) == actual.size();
    }
    QFile expected(goldenPath);
    if (expected.open(QIODevice::ReadOnly) && expected.readAll() == actual) {
        QFile::remove(goldenPath + QStringLiteral(".actual"));
        return true;
    }
    QFile out(goldenPath + QStringLiteral(".actual"));
    if (out.open(QIODevice::WriteOnly))
        out.write(actual);
    qWarning("differs from %s; actual written beside it", qPrintable(goldenPath));
    return false;
}
