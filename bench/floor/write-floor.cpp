// write-floor: the time the disk needs for a written site's files, the floor an export is
// measured against.
//
//   write-floor --list FOLDER > MANIFEST     lists FOLDER's files (size, then relative path)
//   write-floor MANIFEST OUT                 writes those files, of those sizes, under OUT
//
// The files are written as plainly as the system allows: open, one write of the whole file,
// close; no temporary names, no sync. Into a folder that holds them already they are
// overwritten in place (the overwrite floor of a re-export).

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--list")) {
        const QDir root(args.at(2));
        QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            std::printf("%lld %s\n", static_cast<long long>(it.fileInfo().size()),
                        qPrintable(root.relativeFilePath(it.filePath())));
        }
        return 0;
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: write-floor --list FOLDER | write-floor MANIFEST OUT\n");
        return 64;
    }
    QFile manifest(args.at(1));
    if (!manifest.open(QIODevice::ReadOnly))
        return 1;
    const QString out = args.at(2) + QLatin1Char('/');
    QByteArray buffer;
    QSet<QString> folders;
    for (const QByteArray &line : manifest.readAll().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        const qsizetype size = line.left(space).toLongLong();
        const QString path = out + QString::fromUtf8(line.mid(space + 1));
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
        if (!folders.contains(folder)) {
            QDir().mkpath(folder);
            folders.insert(folder);
        }
        if (buffer.size() < size)
            buffer = QByteArray(size, 'x');
        const int fd
            = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, buffer.constData(), size_t(size)) != size) {
            std::perror(qPrintable(path));
            return 1;
        }
        ::close(fd);
    }
    return 0;
}
