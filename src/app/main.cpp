// quillmark: the editor program.
#include "QtDesktopServices.h"
#include "QtMessageService.h"
#include "cwRichServices.h"
#include "gwDataModule.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwMessages.h"
#include "gwRenderServices.h"
#include "gwStartup.h"
#include "wAskLink.h"
#include "wDialogKit.h"
#include "wEditMain.h"
#include "wEditorSupport.h"
#include "wEditorText.h"
#include "wHyperlink.h"
#include "wMain.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    EnsureRuntimeFolder();
    // Before anything starts the web engine.
    const QString sandboxNote = PrepareWebEngineSandbox(::geteuid());
    if (!sandboxNote.isEmpty())
        std::fprintf(stderr, "%s\n", sandboxNote.toLocal8Bit().constData());
    // The web engine reports its graphics set-up at every start; that is for its developers,
    // not for our users (QT_LOGGING_RULES still turns it on).
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    SetMessageService(std::make_unique<TQtMessageService>());
    SetDesktopServices(std::make_unique<TQtDesktopServices>());
    InstallRenderServices();
    InstallRichTextServices();
    const QStringList args = QApplication::arguments();
    try {
        // Made in this order: the main window, the hidden text editor, the data module.
        auto main = std::make_unique<TfrmMain>(args.size() > 1 ? args.at(1) : QString());
        // Owned by the main window and freed with it; the editing window reaches it through
        // TextEditor() for every text or marquee element it edits.
        auto *textEditor = new TfrmEditorText(main.get());
        SetTextEditor(textEditor);
        auto data = std::make_unique<TGlobalData>();
        textEditor->pickColor = [textEditor](std::uint32_t &colour) {
            TColor chosen = colour;
            if (!TGlobalData::Instance()
                || !TGlobalData::Instance()->PickColor(colour, chosen, textEditor))
                return false;
            colour = chosen;
            return true;
        };
        // The element editors' "More Colors .." is the same shared colour dialog.
        EditorServices().pickColor = [](QWidget *parent, TColor initial, TColor &chosen) {
            return TGlobalData::Instance()
                && TGlobalData::Instance()->PickColor(initial, chosen, parent);
        };
        // Every dialog's "More Colors..." is the data module's colour dialog.
        SetMoreColorPicker([](TColor initial, TColor &chosen, QWidget *parent) {
            return TGlobalData::Instance()
                && TGlobalData::Instance()->PickColor(initial, chosen, parent);
        });
        SetRecentAddresses(&main->session().RecentUrls);
        TfrmMain *frame = main.get();
        textEditor->SetHyperlinkDialog(std::make_unique<THyperlinkDialog>(
            [frame]() -> const TXMLWebSite * { return frame->editor()->document().site(); }));
        // The element editors' links go through the same dialog, without its style part.
        SetAskLinkSite(
            [frame]() -> const TXMLWebSite * { return frame->editor()->document().site(); });
        main->showMaximized();
        const int result = QApplication::exec();
        SetRecentAddresses(nullptr);
        SetAskLinkSite({});
        main.reset();
        data.reset();
        return result;
    } catch (const EQuillError &e) {
        // Said on stderr as well: a start that fails must never end without a word.
        std::fprintf(stderr, "quillmark: %s\n", e.message().toLocal8Bit().constData());
        ShowMessageBox(e.message());
        return 1;
    }
}
