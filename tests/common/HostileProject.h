// A project made to write outside the folders the user chose: "../" climbs of every depth and
// absolute paths in every attribute that names a file or becomes a file name, page names
// included. Tests open, preview, export, publish and save it, then check with a snapshot that
// nothing outside the chosen folders was created or changed.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Hostile {

// A 1 x 1 GIF.
inline QByteArray TinyGifBase64()
{
    return QByteArrayLiteral("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
}

// "../" repeated n times.
inline QString Up(int n)
{
    return QStringLiteral("../").repeated(n);
}

// The project text (tests/common/hostile-site.wss.in with its placeholders filled). victims: an
// existing folder outside every chosen folder, with victim.gif in it; pictures: a folder with a
// real picture logo.gif the pages show.
inline QByteArray ProjectText(const QString &victims, const QString &pictures)
{
    const QString gif = QString::fromLatin1(TinyGifBase64());
    const QString victimGif = victims + QStringLiteral("/victim.gif");
    const QString logo = pictures + QStringLiteral("/logo.gif");
    QFile in(QStringLiteral(QUILL_SOURCE_DIR "/tests/common/hostile-site.wss.in"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("@VICTIMS@"), victims)
        .replace(QStringLiteral("@VICTIM@"), victimGif)
        .replace(QStringLiteral("@LOGOURL@"), logo.mid(1))
        .replace(QStringLiteral("@LOGO@"), logo)
        .replace(QStringLiteral("@PICTURES@"), pictures)
        .replace(QStringLiteral("@GIF@"), gif);
    for (int n = 8; n >= 1; --n)
        text.replace(QStringLiteral("@UP%1@").arg(n), Up(n));
    return text.toUtf8();
}

// Fingerprint of every entry under root (files by content, links by target, folders by
// name): what a test compares before and after.
inline QMap<QString, QByteArray> Snapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray print;
        if (info.isSymLink()) {
            print = "link " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            print = "dir";
        } else {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                print = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        }
        entries.insert(QDir(root).relativeFilePath(path), print);
    }
    return entries;
}

// What changed under root between two snapshots, outside the allowed folders (relative paths
// of folders the run may write into): "+ new", "- gone", "* changed".
inline QStringList ChangesOutside(const QMap<QString, QByteArray> &before,
                                  const QMap<QString, QByteArray> &after,
                                  const QStringList &allowed)
{
    const auto isAllowed = [&](const QString &path) {
        for (const QString &folder : allowed)
            if (path == folder || path.startsWith(folder + QLatin1Char('/')))
                return true;
        return false;
    };
    QStringList changes;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (isAllowed(it.key()))
            continue;
        if (!before.contains(it.key()))
            changes << QStringLiteral("+ ") + it.key();
        else if (before.value(it.key()) != it.value())
            changes << QStringLiteral("* ") + it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!isAllowed(it.key()) && !after.contains(it.key()))
            changes << QStringLiteral("- ") + it.key();
    return changes;
}

// A sandbox deep enough that every climb of the project stays inside the temporary folder:
// root/d1/.../d8/ holds project/, victims/ (the files an escape would hit), and the folders
// a run may write to.
struct TSandbox
{
    QString root; // the temporary folder
    QString base; // root/d1/.../d8
    QString Path(const QString &relative) const { return base + QLatin1Char('/') + relative; }
    // Relative to root, for ChangesOutside.
    QString Rel(const QString &relative) const
    {
        return QDir(root).relativeFilePath(Path(relative));
    }

    bool Make(const QString &temporaryRoot)
    {
        root = temporaryRoot;
        base = root;
        for (int i = 1; i <= 8; ++i)
            base += QStringLiteral("/d%1").arg(i);
        for (const char *folder : {"project/pictures", "victims", "out", "home", "cache"})
            if (!QDir().mkpath(Path(QString::fromLatin1(folder))))
                return false;
        const QByteArray gif = QByteArray::fromBase64(TinyGifBase64());
        // Pictures whose own names are no clean file names (they exist on Linux).
        for (const char *name :
             {"project/pictures/logo.gif", "victims/victim.gif", "project/pictures/tab\tname.gif",
              "project/pictures/colon:star*quote\".gif"}) {
            QFile file(Path(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size())
                return false;
        }
        QFile project(Path(QStringLiteral("project/site.wss")));
        return project.open(QIODevice::WriteOnly)
            && project.write(ProjectText(Path(QStringLiteral("victims")),
                                         Path(QStringLiteral("project/pictures"))))
            > 0;
    }
    QString Project() const { return Path(QStringLiteral("project/site.wss")); }
};

} // namespace Hostile
