// quillmark: the editor program.
#include "QtMessageService.h"
#include "cwRichServices.h"
#include "gwDataModule.h"
#include "gwErrors.h"
#include "gwMessages.h"
#include "gwRenderServices.h"
#include "wMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    SetMessageService(std::make_unique<TQtMessageService>());
    InstallRenderServices();
    InstallRichTextServices();
    const QStringList args = QApplication::arguments();
    try {
        // Made in this order; the main window goes first, then the data module.
        auto main = std::make_unique<TfrmMain>(args.size() > 1 ? args.at(1) : QString());
        auto data = std::make_unique<TGlobalData>();
        main->showMaximized();
        const int result = QApplication::exec();
        main.reset();
        data.reset();
        return result;
    } catch (const EQuillError &e) {
        ShowMessageBox(e.message());
        return 1;
    }
}
