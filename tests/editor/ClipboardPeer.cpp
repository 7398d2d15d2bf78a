// Another running copy of the program as far as the clipboard goes, for the tests of copying
// between two programs: "put FILE" offers the element clipboard text in FILE on the system
// clipboard (and keeps offering it until it is ended); "get" prints the element clipboard
// text the system clipboard holds, or exits with 2 when it holds none.
#include "ClipboardCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    TQuillmarkClipBoard &clip = ElementClipboard();
    if (mode == QLatin1String("get")) {
        if (clip.IsEmpty())
            return 2;
        clip.Fetch();
        std::fwrite(clip.Buffer().constData(), 1, size_t(clip.Buffer().size()), stdout);
        return 0;
    }
    if (mode == QLatin1String("put") && argc > 2) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        TQtClipboardStore store(QApplication::clipboard());
        store.SetData(kClipboardFormat, file.readAll());
        std::printf("ready\n");
        std::fflush(stdout);
        return QApplication::exec();
    }
    return 1;
}
