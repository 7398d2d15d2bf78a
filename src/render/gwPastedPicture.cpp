#include "gwPastedPicture.h"

#include "gwCommonFunc.h"
#include "gwSafeFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SavePastedPicture(const QImage &image, const QString &folder)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "JPG"))
        return {};
    if (!ForceDirectories(folder))
        return {};
    QString name = QStringLiteral("paste.jpg");
    for (int tries = 0; tries < 10000; ++tries, name = NextNumberedName(name)) {
        const QString path = QDir(folder).filePath(name);
        // The name is taken by making the file exclusively (another copy of the program may
        // paste at the same time); the picture then replaces it atomically.
        QFile claim(path);
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (!QFileInfo::exists(path))
                return {}; // not a taken name: the folder cannot be written
            continue;
        }
        claim.close();
        if (WriteFileAtomic(path, jpeg, wmDurable))
            return path;
        QFile::remove(path);
        return {};
    }
    return {};
}
