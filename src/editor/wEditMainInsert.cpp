// The editing window's Insert menu and insertion tool: each command hands its element to
// TInsertCommands; commands whose kind needs an editor follow the editor registry.
#include "ElementEditors.h"
#include "InsertCommands.h"
#include "dwWebSite.h"
#include "wEditMain.h"

#include <QFileDialog>

namespace {

// Form submenu actions: the tag is the field's formtype.
const QList<QPair<const char *, int>> kFormActions = {
    {"actForm", 1},
    {"actFormPushButton", 2},
    {"actFormOneLine", 3},
    {"actFormMultiLine", 4},
    {"actFormCheckBox", 5},
    {"actFormRadioButton", 6},
    {"actFormImageButton", 7},
    {"actFormHiddenField", 8},
    {"actFormDropMenu", 9},
};

// The second value is the embed type passed to insertMedia.
const QList<QPair<const char *, int>> kMediaActions = {
    {"actInsertAudio", 1},
    {"actInsertWinVideo", 2},
    {"actInsertRealVideo", 3},
    {"actInsertQuickTime", 4},
};

// Commands that work whenever a page is shown.
QStringList PageCommands()
{
    // Lists the commands that need only a shown page. Editor-backed commands and the image library
    // are left out because updateInsertActions enables them on further conditions.
    QStringList names = {QStringLiteral("actInsertImage"), QStringLiteral("actInsertFlash"),
                         QStringLiteral("mFormExample"),   QStringLiteral("actToolText"),
                         QStringLiteral("actToolShape"),   QStringLiteral("actToolImage")};
    for (const TInsertPreset &p : InsertPresets())
        names << p.action;
    for (const auto &[name, tag] : kFormActions)
        names << QString::fromLatin1(name);
    for (const auto &[name, tag] : kMediaActions)
        names << QString::fromLatin1(name);
    return names;
}

} // namespace

// Built at each trigger, so an editor gets the site, page and file current when the command runs,
// not when it was connected.
TEditorContext TfrmEditMain::editorContext()
{
    return {m_doc.site(), m_doc.page(), this, m_doc.currentFile()};
}

void TfrmEditMain::connectInsertCommands()
{
    for (const TInsertPreset &p : InsertPresets()) {
        const QString name = p.action;
        connect(action(name), &QAction::triggered, this,
                [this, name] { m_insert->insertPreset(name); });
    }
    for (const auto &[name, formType] : kFormActions)
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, formType = formType] { m_insert->insertFormField(formType); });
    for (const auto &[name, embedType] : kMediaActions)
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, embedType = embedType] { m_insert->insertMedia(embedType); });
    connect(action(QStringLiteral("mFormExample")), &QAction::triggered, this,
            [this] { m_insert->insertEmailForm(); });
    connect(action(QStringLiteral("actInsertImage")), &QAction::triggered, this,
            [this] { m_insert->insertImagesFromFiles(); });
    connect(action(QStringLiteral("actInsertFlash")), &QAction::triggered, this,
            [this] { m_insert->insertFlash(); });
    // The image library is checked again at each trigger, since it may be unset even if the action
    // was enabled.
    connect(action(QStringLiteral("actInsertLibrary")), &QAction::triggered, this, [] {
        if (ImageLibrary())
            ImageLibrary()();
    });
    for (const TEditorInsertCommand &c : EditorInsertCommands()) {
        const int kind = c.kind;
        connect(action(c.action), &QAction::triggered, this,
                [this, kind] { m_insert->insertWithEditor(kind, editorContext()); });
    }

    // The tools: pressed while armed; a second click disarms.
    for (const auto &[name, kind] : {QPair<const char *, int> {"actToolText", ctText},
                                     QPair<const char *, int> {"actToolShape", ctShape}}) {
        // The tools are checkable: checking one arms it through the controller, and unchecking it
        // disarms it.
        QAction *tool = action(QString::fromLatin1(name));
        tool->setCheckable(true);
        connect(tool, &QAction::triggered, this, [this, kind = kind](bool checked) {
            if (checked)
                m_controller->startInsertTool(kind);
            else
                m_controller->endInsertTool();
        });
    }
    connect(action(QStringLiteral("actToolImage")), &QAction::triggered, this, [this] {
        // The image tool first ends any armed insertion tool, then opens the file chooser.
        m_controller->endInsertTool();
        m_insert->insertImagesFromFiles();
    });
}

void TfrmEditMain::insertToolChanged(int kind)
{
    // Keeps the check marks in step with the controller's tool; any other kind, such as none,
    // unchecks both.
    action(QStringLiteral("actToolText"))->setChecked(kind == ctText);
    action(QStringLiteral("actToolShape"))->setChecked(kind == ctShape);
}

void TfrmEditMain::updateInsertActions()
{
    const bool page = m_doc.page() != nullptr;
    for (const QString &name : PageCommands())
        action(name)->setEnabled(page);
    // Commands whose kind needs an editor wait until that editor has registered.
    for (const TEditorInsertCommand &c : EditorInsertCommands())
        action(c.action)->setEnabled(page && ElementEditors().CanInsert(c.kind));
    // The library command needs both a page and a registered library.
    action(QStringLiteral("actInsertLibrary"))->setEnabled(page && bool(ImageLibrary()));
}

// A cancelled dialog gives an empty list in either mode, and a single chosen file comes back as a
// one-item list.
QStringList TfrmEditMain::chooseFiles(const QString &filter, const QString &startFolder,
                                      bool multiple)
{
    if (multiple)
        return QFileDialog::getOpenFileNames(this, QString(), startFolder, filter);
    const QString file = QFileDialog::getOpenFileName(this, QString(), startFolder, filter);
    return file.isEmpty() ? QStringList() : QStringList {file};
}
