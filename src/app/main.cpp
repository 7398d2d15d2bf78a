// quillmark: the editor program.
#include "QtMessageService.h"
#include "gwDataModule.h"
#include "gwErrors.h"
#include "gwMessages.h"
#include "wMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    SetMessageService(std::make_unique<TQtMessageService>());
    const QStringList args = QApplication::arguments();
    try {
        TfrmMain main(args.size() > 1 ? args.at(1) : QString());
        TGlobalData data;
        main.showMaximized();
        return QApplication::exec();
    } catch (const EQuillError &e) {
        ShowMessageBox(e.message());
        return 1;
    }
}
