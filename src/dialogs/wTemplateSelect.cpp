/*
 * Two dialogs over a template library. The select dialog fills the category tree once. Each change
 * of category reloads m_entries from the library and rebuilds the thumbnail list in the same
 * order, so list row k and m_entries[k] describe the same template; removal and chosenProject
 * depend on that pairing. The save dialog lists the user's templates and cleans and checks the
 * typed name in accept(). Only after those checks pass does it store the folder that
 * targetFolder() returns.
 */
#include "wTemplateSelect.h"

#include "gwCommonFunc.h"
#include "gwMessages.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Captions without their extension, cut to eight characters and ".." when wider than the tile.
QString ShownCaption(const QString &caption, const QFontMetrics &metrics)
{
    // Drops the last dot-separated part, so "Business.tpl" becomes "Business".
    const QString name = caption.section(QLatin1Char('.'), 0, -2);
    // 130 matches the icon width set on the list, so a name wider than its tile shows as its first
    // eight characters plus "..". The tooltip still carries the full caption.
    return metrics.horizontalAdvance(name) > 130 ? name.left(8) + QStringLiteral("..") : name;
}

} // namespace

TfrmTemplateSelect::TfrmTemplateSelect(const TTemplateLibrary &library, QWidget *parent)
    : QDialog(parent)
    , m_library(library)
{
    setObjectName(QStringLiteral("frmTemplateSelect"));
    setWindowTitle(QStringLiteral("Select a Template"));
    resize(760, 500);
    auto *layout = new QVBoxLayout(this);
    auto *panes = new QHBoxLayout;
    tvCategories = new QTreeWidget(this);
    tvCategories->setObjectName(QStringLiteral("tvCategories"));
    tvCategories->setHeaderHidden(true);
    tvCategories->setMaximumWidth(200);
    // The root only groups the categories: it is enabled but not selectable, and the
    // currentItemChanged handler ignores items without a parent.
    auto *root = new QTreeWidgetItem(tvCategories, {QStringLiteral("Templates")});
    root->setFlags(Qt::ItemIsEnabled);
    for (const QString &category : library.Categories())
        new QTreeWidgetItem(root, {category});
    tvCategories->expandAll();
    tvCategories->setItemsExpandable(false);
    tvCategories->setRootIsDecorated(false);
    panes->addWidget(tvCategories);

    lvTemplates = new QListWidget(this);
    lvTemplates->setObjectName(QStringLiteral("lvTemplates"));
    lvTemplates->setViewMode(QListView::IconMode);
    lvTemplates->setIconSize(QSize(130, 133));
    // Each grid cell fits the 130 by 133 icon plus margins across, and one line of caption text
    // plus margins down.
    lvTemplates->setGridSize(QSize(130 + 20 + 12, 133 + fontMetrics().height() + 8 + 6));
    lvTemplates->setResizeMode(QListView::Adjust);
    lvTemplates->setMovement(QListView::Static);
    lvTemplates->setContextMenuPolicy(Qt::CustomContextMenu);
    panes->addWidget(lvTemplates, 1);
    layout->addLayout(panes, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // OK with no current template leaves the dialog open rather than accepting with an empty
    // chosenProject().
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (lvTemplates->currentItem())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lvTemplates, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(tvCategories, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && item->parent())
            showCategory(item->text(0));
    });
    connect(lvTemplates, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QListWidgetItem *item = lvTemplates->itemAt(at);
        const int row = item ? lvTemplates->row(item) : -1;
        // The menu appears only over a template whose entry is removable; a click on empty space
        // gives row -1 and no menu.
        if (row < 0 || !m_entries.value(row).removable)
            return;
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("&Remove")), &QAction::triggered, this,
                &TfrmTemplateSelect::removeSelected);
        menu.exec(lvTemplates->viewport()->mapToGlobal(at));
    });
    // Making the first category current fires currentItemChanged, which fills the thumbnails
    // before the dialog is shown.
    if (root->childCount() > 0)
        tvCategories->setCurrentItem(root->child(0));
}

void TfrmTemplateSelect::selectCategory(const QString &category)
{
    QTreeWidgetItem *root = tvCategories->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->text(0) == category)
            tvCategories->setCurrentItem(root->child(i));
}

void TfrmTemplateSelect::showCategory(const QString &category)
{
    lvTemplates->clear();
    // Replacing m_entries and then rebuilding the list from it in the same order keeps each row
    // matched to its entry.
    m_entries = m_library.Templates(category);
    for (const TTemplateEntry &entry : m_entries) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(entry.thumbnail)),
                                         ShownCaption(entry.caption, fontMetrics()), lvTemplates);
        item->setToolTip(entry.caption);
    }
    // Making the first thumbnail current lets OK work at once; an empty category leaves no current
    // item, so OK does nothing.
    if (lvTemplates->count() > 0)
        lvTemplates->setCurrentRow(0);
    lvTemplates->setFocus();
}

void TfrmTemplateSelect::removeSelected()
{
    const int row = lvTemplates->currentRow();
    if (row < 0 || !m_entries.value(row).removable)
        return;
    if (AskMessageBox(QStringLiteral("Are you sure you want to remove the selected item? \r\n"),
                      {TMessageService::Yes, TMessageService::No}, TMessageService::Question)
        != TMessageService::Yes)
        return;
    // Both m_entries and the list lose the row only when the library reports success, so a failed
    // removal leaves the view unchanged. takeItem hands the item over, hence the delete.
    if (m_library.Remove(m_entries[row])) {
        m_entries.removeAt(row);
        delete lvTemplates->takeItem(row);
    }
}

QString TfrmTemplateSelect::chosenProject() const
{
    const int row = lvTemplates->currentRow();
    return row >= 0 && row < m_entries.size() ? m_entries[row].projectPath : QString();
}

TfrmTemplateSave::TfrmTemplateSave(const TTemplateLibrary &library, const QString &proposedName,
                                   const QImage &thumbnail, QWidget *parent)
    : QDialog(parent)
    , m_library(library)
{
    setObjectName(QStringLiteral("frmTemplateSave"));
    setWindowTitle(QStringLiteral("Save as Template"));
    auto *layout = new QHBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(
        thumbnail.scaled(134, 131, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    picture->setFrameShape(QFrame::Box);
    layout->addWidget(picture, 0, Qt::AlignTop);
    auto *fields = new QVBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("Existing Templates: "), this));
    lstExisting = new QListWidget(this);
    lstExisting->setObjectName(QStringLiteral("lstExisting"));
    lstExisting->addItems(library.UserTemplates());
    fields->addWidget(lstExisting);
    fields->addWidget(new QLabel(QStringLiteral("Template Name: "), this));
    edtName = new QLineEdit(proposedName, this);
    edtName->setObjectName(QStringLiteral("edtName"));
    fields->addWidget(edtName);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    fields->addWidget(buttons);
    layout->addLayout(fields, 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmTemplateSave::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Picking an existing template copies its name into the edit, so OK then targets that
    // template's folder and asks before overwriting.
    connect(lstExisting, &QListWidget::currentTextChanged, edtName, &QLineEdit::setText);
    // Goes through the overridden accept(), so a double click gets the same name checks as OK.
    connect(lstExisting, &QListWidget::itemDoubleClicked, this, &TfrmTemplateSave::accept);
}

void TfrmTemplateSave::accept()
{
    const QString typed = edtName->text().trimmed();
    // A blank name keeps the dialog open without a message.
    if (typed.isEmpty())
        return;
    // The name becomes a folder: one clean name, said so when it had to change.
    QString name = CleanFileName(typed);
    // Example: "  .site" trims to ".site". If CleanFileName leaves it unchanged, this loop gives
    // "site", which differs from what was typed, so the user is told and the edit shows "site".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name != typed) {
        // A name made only of removed characters leaves nothing to save, so the dialog stays open
        // silently.
        if (name.isEmpty())
            return;
        ShowMessageBox(QStringLiteral("The template is saved as \"%1\": a template name cannot "
                                      "hold / \\ : * ? \" < > | or begin with a dot.")
                           .arg(name));
        edtName->setText(name);
    }
    const QString folder = m_library.UserFolderFor(name);
    // Without a folder from the library nothing is saved and the dialog stays open.
    if (folder.isEmpty())
        return;
    // An existing folder is replaced only after an explicit OK; Cancel keeps the dialog open to
    // choose another name.
    if (QFileInfo::exists(folder)
        && AskMessageBox(QStringLiteral("The \"%1\" template already exists.   \r\nDo you want "
                                        "to overwrite it?")
                             .arg(name),
                         {TMessageService::Ok, TMessageService::Cancel}, TMessageService::Question)
            != TMessageService::Ok)
        return;
    // m_target is set only on this path, so targetFolder() stays empty after Cancel or a refused
    // name.
    m_target = folder;
    QDialog::accept();
}
