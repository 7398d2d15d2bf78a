#include "cwPublishRun.h"

#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwFolders.h"

#include <QFile>
#include <QHash>
#include <QSettings>

TPublishSettings TPublishSettings::FromConfig()
{
    TPublishSettings settings;
    settings.componentFolder = ComponentFolder();
    settings.workFolder = WorkFolder();
    const QSettings config(ConfigFilePath(), QSettings::IniFormat);
    auto text = [&config](const char *key, const QString &fallback) {
        const QString value = config.value(QLatin1String(key)).toString();
        return value.isEmpty() ? fallback : value;
    };
    settings.subDir = text("Export/SubDir", settings.subDir).toLower();
    settings.dlSubDir = text("Export/DlSubDir", settings.dlSubDir).toLower();
    settings.defaultExt = text("Export/DefaultExt", settings.defaultExt);
    settings.slideShowName = text("General/SlideShowName", settings.slideShowName);
    const QString fix = config.value(QStringLiteral("Publish/EnableIEAcFix")).toString().toLower();
    if (!fix.isEmpty())
        settings.enableIEAcFix = !(fix == QLatin1String("0") || fix == QLatin1String("false"));
    return settings;
}

TPublishRun &CurrentPublishRun()
{
    static TPublishRun run;
    return run;
}

TPublishRunScope::TPublishRunScope(const TPublishRun &run)
    : m_previous(CurrentPublishRun())
{
    CurrentPublishRun() = run;
}

TPublishRunScope::~TPublishRunScope()
{
    CurrentPublishRun() = m_previous;
}

QString ComponentText(const QString &relativePath)
{
    static QHash<QString, QString> cache;
    const QString path = CurrentPublishRun().settings.componentFolder + relativePath;
    const auto found = cache.constFind(path);
    if (found != cache.constEnd())
        return *found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EQuillError(QStringLiteral("Cannot open the program file %1: %2")
                              .arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    cache.insert(path, text);
    return text;
}

QString SiteStyleText(const TXMLWebSite &site)
{
    return ComponentText(QStringLiteral("default.css")) + QLatin1String("\r\n")
           + site.StyleSheetText();
}

QString FormatPattern(const QString &pattern, const QStringList &args)
{
    QString result;
    result.reserve(pattern.size() + 64);
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar d = pattern.at(i + 1);
            if (d == QLatin1Char('%')) {
                result += QLatin1Char('%');
                ++i;
                continue;
            }
            if (d == QLatin1Char('s') || d == QLatin1Char('d')) {
                result += next < args.size() ? args.at(next) : QString();
                ++next;
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}
