/*
 * Edits the extra files to upload with a page, and the folder they are published to. The file list
 * comes in and goes out as comma text; inside, it is one list row per file. The destination is a
 * code from 2 to 4 stored as combo index 0 to 2. Add appends the files chosen in the file dialog;
 * Remove and Remove All take rows out.
 */
#include "wEditorPublishFile.h"

#include "gwLinks.h"
#include "wEditorSupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEditorFile::TfrmEditorFile(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Publishing File"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(
        QStringLiteral("This option is used to include extra files which are part of the page. "
                       "This does not embed the files\ninto the page, but simply uploads the files "
                       "to your server."),
        this);
    layout->addWidget(note);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_list = new QListWidget(this);
    grid->addWidget(m_list, 0, 0, 4, 1);
    auto *add = new QPushButton(QStringLiteral("Add"), this);
    auto *remove = new QPushButton(QStringLiteral("Remove"), this);
    auto *removeAllButton = new QPushButton(QStringLiteral("Remove All"), this);
    grid->addWidget(add, 0, 1);
    grid->addWidget(remove, 1, 1);
    grid->addWidget(removeAllButton, 2, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Publish Destination:"), this));
    m_destination = new QComboBox(this);
    m_destination->addItems({QStringLiteral("(Root Folder)"), QStringLiteral("Folder for images"),
                             QStringLiteral("Folder for files")});
    m_destination->setCurrentIndex(0);
    row->addWidget(m_destination, 1);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(add, &QPushButton::clicked, this, [this] {
        QString folder;
        // The chosen files are appended as they are, with no check for paths already in the list.
        addFiles(EditorServices().chooseFiles(this, QString(), folder, true));
    });
    connect(remove, &QPushButton::clicked, this, &TfrmEditorFile::removeSelected);
    connect(removeAllButton, &QPushButton::clicked, this, &TfrmEditorFile::removeAll);
    resize(520, 300);
}

void TfrmEditorFile::SetDestination(int code)
{
    // Code 2 maps to index 0 ("(Root Folder)"), 3 to index 1 and 4 to index 2; any other code
    // falls back to the root folder.
    m_destination->setCurrentIndex(code >= 2 && code <= 4 ? code - 2 : 0);
}

int TfrmEditorFile::GetDestination() const
{
    // The reverse of SetDestination: index 1 ("Folder for images") gives 3.
    return m_destination->currentIndex() + 2;
}

void TfrmEditorFile::SetFileList(const QString &commaText)
{
    m_list->clear();
    // Empty text leaves the list empty instead of being split.
    if (!commaText.isEmpty())
        m_list->addItems(SplitCommaText(commaText));
}

QString TfrmEditorFile::GetFileList() const
{
    QStringList items;
    for (int n = 0; n < m_list->count(); ++n)
        items << m_list->item(n)->text();
    // An empty list gives an empty text, so no files and no comma text round-trip the same way.
    return items.isEmpty() ? QString() : CommaText(items);
}

void TfrmEditorFile::addFiles(const QStringList &paths)
{
    m_list->addItems(paths);
}

void TfrmEditorFile::removeSelected()
{
    const int row = m_list->currentRow();
    // takeItem removes the row and hands the item over, so it is deleted here. With no current
    // row, nothing is removed.
    if (row >= 0)
        delete m_list->takeItem(row);
}

void TfrmEditorFile::removeAll()
{
    m_list->clear();
}
