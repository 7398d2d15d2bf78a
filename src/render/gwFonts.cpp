#include "gwFonts.h"

#include "gwPictureLimits.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

const QHash<QString, QString> &substitutes()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const char *sans :
             {"arial", "helvetica", "tahoma", "verdana", "ms sans serif", "microsoft sans serif",
              "segoe ui", "trebuchet ms", "lucida sans unicode", "century gothic", "system",
              "ms shell dlg", "ms shell dlg 2", "arial black", "impact"})
            t.insert(QString::fromLatin1(sans), QStringLiteral("Liberation Sans"));
        for (const char *serif : {"times new roman", "times", "georgia", "ms serif", "garamond",
                                  "book antiqua", "palatino linotype", "cambria"})
            t.insert(QString::fromLatin1(serif), QStringLiteral("Liberation Serif"));
        for (const char *mono :
             {"courier new", "courier", "lucida console", "consolas", "fixedsys"})
            t.insert(QString::fromLatin1(mono), QStringLiteral("Liberation Mono"));
        t.insert(QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow"));
        return t;
    }();
    return table;
}

QString resolveUncached(const QString &name)
{
    const QString key = name.trimmed().toLower();
    const QString wanted = substitutes().value(key);
    if (!wanted.isEmpty() && QFontDatabase::hasFamily(wanted))
        return wanted;
    if (!key.isEmpty() && QFontDatabase::hasFamily(name.trimmed()))
        return name.trimmed();
    // Let fontconfig pick the closest installed family for a name it does not have.
    QFont probe(key.isEmpty() ? QStringLiteral("sans-serif") : name.trimmed());
    probe.setStyleHint(QFont::SansSerif);
    const QString found = QFontInfo(probe).family();
    return found.isEmpty() ? QStringLiteral("Liberation Sans") : found;
}

} // namespace

QString ResolveFontFamily(const QString &name)
{
    // Every caption and every drawing key asks, and each answer costs fontconfig a family
    // match; the installed fonts do not change while the program runs.
    static QMutex mutex;
    static QHash<QString, QString> known;
    {
        QMutexLocker lock(&mutex);
        const auto found = known.constFind(name);
        if (found != known.constEnd())
            return *found;
    }
    const QString family = resolveUncached(name);
    QMutexLocker lock(&mutex);
    known.insert(name, family);
    return family;
}

QFont MakeFont(const QString &name, int points, int style)
{
    QFont font(ResolveFontFamily(name));
    if (points <= 0)
        points = 10;
    // A size from a project may be anything; no letter is larger than a whole picture may be.
    points = std::min(points, kMaxPictureSide * 72 / 96);
    font.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    font.setKerning(false);
    return font;
}
