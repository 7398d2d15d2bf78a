/*
 * Lets the user pick a predefined script from a library and configure it, with a tree list on the
 * left, a stack of settings pages chosen by the entry's kind, and a live preview. All state lives
 * in m_rules: a control writes its field there and calls rebuild, which regenerates the preview,
 * refills every control with m_updating set, and shows the new preview file. LoadLibrary prepares
 * a fresh choice; EditScript hides the list and edits an existing element. OK passes through
 * m_rules.Confirm before the dialog closes.
 */
#include "wEditorJavaScript.h"

#include "gwConfig.h"
#include "wAskLink.h"
#include "wEditorSupport.h"
#include "wScriptPreview.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The captions are indexed like m_slots and m_rules.colorSlots.
const char *const kSlotCaptions[7]
    = {"Face Color: ",  "Hightlight Color: ", "Shadow Color: ",     "3DLight Color: ",
       "Arrow Color: ", "Tracker Color: ",    "DarkShadow\nColor: "};
// The starting list width; LoadLibrary may widen it to fit the names.
constexpr int kListWidth = 200;

} // namespace

TfrmEditorJavaScript::TfrmEditorJavaScript(const QString &previewFolder, QWidget *parent)
    : QDialog(parent)
    , m_rules(previewFolder)
{
    setWindowTitle(QStringLiteral("Predefined Javascript "));
    auto *outer = new QHBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setHeaderHidden(true);
    m_list->setFixedWidth(kListWidth);
    outer->addWidget(m_list);

    auto *right = new QVBoxLayout;
    outer->addLayout(right, 1);
    m_heading = new QLabel(QStringLiteral("Select a predefined Javascript from the list: "), this);
    right->addWidget(m_heading);
    m_pages = new QStackedWidget(this);
    buildPages();
    right->addWidget(m_pages);
    right->addWidget(new QLabel(QStringLiteral("Preview:"), this));
    m_preview = new TScriptPreview(m_rules.PreviewFolder(), this);
    m_preview->setMinimumSize(440, 220);
    right->addWidget(m_preview, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmEditorJavaScript::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    right->addWidget(buttons);

    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // Only children of the root are entries; the child's row under the root is the entry index
        // given to ChooseEntry.
        if (!item || !item->parent())
            return; // the root changes nothing
        m_rules.ChooseEntry(item->parent()->indexOfChild(item));
        fillControls();
        m_preview->showFile(m_rules.PreviewFile());
    });
    // Wide enough that the window narrowed for editing one script (list hidden) still holds
    // its controls in the fonts installed here.
    const QMargins margins = outer->contentsMargins();
    const int narrowest = right->minimumSize().width() + margins.left() + margins.right();
    // The 12 allows for the layout spacing next to the list, and EditScript subtracts the same
    // amount. For example, if the right column needs 480, the window is 200 + 12 + 520 = 732 wide.
    resize(kListWidth + 12 + std::max(520, narrowest), 560);
}

// Pages must be added in the order of the kind values, because fillControls uses the kind directly
// as the stack index.
void TfrmEditorJavaScript::buildPages()
{
    // None
    auto *none = new QLabel(QStringLiteral("This javascript effect does not need any "
                                           "configuration. Just click the\nOK button to finish."));
    none->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(none);

    // Text
    auto *textPage = new QWidget;
    auto *textForm = new QFormLayout(textPage);
    m_text = new QLineEdit(textPage);
    m_font = new QComboBox(textPage);
    m_font->addItems({kDefaultChoice, QStringLiteral("Arial"), QStringLiteral("Courier"),
                      QStringLiteral("Tahoma"), QStringLiteral("Times"),
                      QStringLiteral("Verdana")});
    m_fontColour = new TColorDropButton(true, kNoColor, textPage);
    m_size = new QComboBox(textPage);
    m_size->addItem(kDefaultChoice);
    for (int n = 1; n <= 7; ++n)
        m_size->addItem(QString::number(n));
    textForm->addRow(QStringLiteral("Text for this java script:"), m_text);
    textForm->addRow(QStringLiteral("Font:"), m_font);
    textForm->addRow(QStringLiteral("Font Color:"), m_fontColour);
    textForm->addRow(QStringLiteral("Font Size:"), m_size);
    m_pages->addWidget(textPage);
    // Any change on the text page reads all four text controls into m_rules at once through
    // readText.
    connect(m_text, &QLineEdit::textChanged, this, [this] { readText(); });
    connect(m_font, &QComboBox::currentIndexChanged, this, [this] { readText(); });
    connect(m_size, &QComboBox::currentIndexChanged, this, [this] { readText(); });
    connect(m_fontColour, &TColorDropButton::colourChosen, this, [this] { readText(); });

    // Image
    auto *imagePage = new QWidget;
    auto *imageRow = new QHBoxLayout(imagePage);
    m_imagePath = new QLineEdit(imagePage);
    m_imagePath->setReadOnly(true);
    auto *browse = new QPushButton(QStringLiteral("Browse..."), imagePage);
    imageRow->addWidget(new QLabel(QStringLiteral("Change Image: ")));
    imageRow->addWidget(m_imagePath, 1);
    imageRow->addWidget(browse);
    m_pages->addWidget(imagePage);
    // this-> is needed because the local button named browse hides the member function.
    connect(browse, &QPushButton::clicked, this, [this] { this->browse(false); });

    // Scroll Bar
    auto *barPage = new QWidget;
    auto *barGrid = new QGridLayout(barPage);
    for (int n = 0; n < 7; ++n) {
        m_slots[n] = new TColorDropButton(false, kNoColor, barPage);
        // Two slots per row: slot n goes to row n / 2 and caption column (n % 2) * 2, so slot 3 is
        // at row 1, column 2, and slot 6 at row 3, column 0.
        barGrid->addWidget(new QLabel(QString::fromLatin1(kSlotCaptions[n])), n / 2, (n % 2) * 2);
        barGrid->addWidget(m_slots[n], n / 2, (n % 2) * 2 + 1);
        connect(m_slots[n], &TColorDropButton::colourChosen, this, [this, n](TColor c) {
            // Changes are ignored while fillControls is writing the controls, so a refill does not
            // loop back into rebuild.
            if (m_updating)
                return;
            m_rules.colorSlots[n] = ColorToHtml(c);
            rebuild(false);
        });
    }
    m_pages->addWidget(barPage);

    // LinkImage
    auto *linkPage = new QWidget;
    auto *linkGrid = new QGridLayout(linkPage);
    m_linkImagePath = new QLineEdit(linkPage);
    m_linkImagePath->setReadOnly(true);
    auto *browse2 = new QPushButton(QStringLiteral("Browse..."), linkPage);
    linkGrid->addWidget(new QLabel(QStringLiteral("Change Image: ")), 0, 0);
    linkGrid->addWidget(m_linkImagePath, 0, 1, 1, 2);
    linkGrid->addWidget(browse2, 0, 3);
    linkGrid->addWidget(new QLabel(QStringLiteral("Highlight Mode: ")), 1, 0);
    m_blurLight = new QRadioButton(QStringLiteral("Blur -> Light"), linkPage);
    m_lightBlur = new QRadioButton(QStringLiteral("Light -> Blur"), linkPage);
    m_blurLight->setChecked(true);
    linkGrid->addWidget(m_blurLight, 1, 1);
    linkGrid->addWidget(m_lightBlur, 1, 2);
    auto *hyperlink = new QPushButton(QStringLiteral("Hyperlink"), linkPage);
    linkGrid->addWidget(hyperlink, 1, 3);
    m_pages->addWidget(linkPage);
    connect(browse2, &QPushButton::clicked, this, [this] { this->browse(true); });
    connect(m_lightBlur, &QRadioButton::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        m_rules.lightToBlur = on;
        // defaults is passed as true only while the shown link image is still kDefaultImage.
        rebuild(m_linkImagePath->text() == kDefaultImage);
    });
    connect(hyperlink, &QPushButton::clicked, this,
            [this] { AskLink(this, m_rules.link, m_rules.linkTarget, m_rules.linkTitle); });

    // ScrollImage
    auto *scrollPage = new QWidget;
    auto *scrollGrid = new QGridLayout(scrollPage);
    m_pictures = new QListWidget(scrollPage);
    scrollGrid->addWidget(m_pictures, 0, 0, 4, 1);
    auto *add = new QPushButton(QStringLiteral("&Add"), scrollPage);
    auto *remove = new QPushButton(QStringLiteral("&Remove"), scrollPage);
    auto *pictureLink = new QPushButton(QStringLiteral("&Hyperlink"), scrollPage);
    scrollGrid->addWidget(add, 0, 1);
    scrollGrid->addWidget(remove, 1, 1);
    scrollGrid->addWidget(pictureLink, 2, 1);
    auto *directions = new QGroupBox(QStringLiteral("Direction: "), scrollPage);
    auto *dirRow = new QHBoxLayout(directions);
    m_direction = new QButtonGroup(this);
    for (const auto &[caption, value] :
         {std::pair {"Left", int(sdLeft)}, std::pair {"Right", int(sdRight)},
          std::pair {"Up", int(sdUp)}, std::pair {"Down", int(sdDown)}}) {
        auto *radio = new QRadioButton(QString::fromLatin1(caption), directions);
        m_direction->addButton(radio, value);
        dirRow->addWidget(radio);
    }
    m_direction->button(sdLeft)->setChecked(true);
    scrollGrid->addWidget(directions, 4, 0, 1, 2);
    m_pages->addWidget(scrollPage);
    connect(add, &QPushButton::clicked, this, &TfrmEditorJavaScript::addPictures);
    connect(remove, &QPushButton::clicked, this, &TfrmEditorJavaScript::removePicture);
    connect(pictureLink, &QPushButton::clicked, this, &TfrmEditorJavaScript::linkPicture);
    connect(m_direction, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_updating)
            return;
        m_rules.direction = id;
        rebuild(false);
    });
}

void TfrmEditorJavaScript::LoadLibrary(const QString &libraryFile)
{
    m_list->clear();
    m_rules.LoadLibrary(libraryFile);
    const QStringList names = m_rules.EntryNames();
    // The root is created when the library has entries or its file exists, so an existing empty
    // library shows a bare root.
    if (!m_rules.EntryNames().isEmpty() || FileExists(libraryFile)) {
        auto *root = new QTreeWidgetItem(m_list, {QStringLiteral("Java Script")});
        for (const QString &name : names)
            new QTreeWidgetItem(root, {name});
        m_list->expandAll();
        // Making the first entry current fires currentItemChanged, which chooses it, fills the
        // page and shows its preview.
        if (root->childCount() > 0)
            m_list->setCurrentItem(root->child(0));
    }
    // The list is wide enough for every name; the window grows by what the list gained.
    // (QTreeView keeps the column's size hint protected; the view's own is the same call.)
    const int needed = static_cast<QAbstractItemView *>(m_list)->sizeHintForColumn(0)
        + 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width();
    // grown can be negative when an earlier load widened the list, which shrinks it back but never
    // below kListWidth. For example, needed 260 with width 200 widens the list and the window by
    // 60. Nothing changes while the list is hidden.
    const int grown = std::max(kListWidth, needed) - m_list->width();
    if (grown != 0 && !m_list->isHidden()) {
        m_list->setFixedWidth(m_list->width() + grown);
        resize(width() + grown, height());
    }
}

void TfrmEditorJavaScript::EditScript(TXMLWebComponent &element)
{
    // The list is hidden only once; later calls find it hidden and leave the width alone.
    if (m_list->isVisible() || !m_list->isHidden()) {
        m_list->hide();
        resize(width() - (m_list->width() + 12), height());
    }
    m_heading->setText(QStringLiteral("Predefined Javascript: "));
    m_rules.EditScript(element);
    fillControls();
    m_preview->showFile(m_rules.PreviewFile());
}

void TfrmEditorJavaScript::fillControls()
{
    // m_updating stops the signals raised by the setters below from writing back into m_rules and
    // calling rebuild again.
    m_updating = true;
    const int kind = m_rules.Kind();
    // A kind outside the known range shows the None page.
    m_pages->setCurrentIndex(kind >= spNone && kind <= spScrollImage ? kind : spNone);
    m_text->setText(m_rules.text);
    // A font or size not in its list gives index -1, a blank combo.
    m_font->setCurrentIndex(m_font->findText(m_rules.fontName));
    m_size->setCurrentIndex(m_size->findText(m_rules.fontSize));
    m_fontColour->setColour(m_rules.fontColor);
    m_imagePath->setText(m_rules.imagePath);
    m_linkImagePath->setText(m_rules.linkImagePath);
    (m_rules.lightToBlur ? m_lightBlur : m_blurLight)->setChecked(true);
    for (int n = 0; n < 7; ++n)
        m_slots[n]->setColour(HtmlToColor(m_rules.colorSlots[n]));
    const int selected = m_pictures->currentRow();
    m_pictures->clear();
    m_pictures->addItems(m_rules.files);
    if (!m_rules.files.isEmpty())
        m_pictures->setCurrentRow(std::clamp(selected, 0, int(m_rules.files.size()) - 1));
    // An unknown direction id has no button, so the checked radio stays as it was.
    if (QAbstractButton *b = m_direction->button(m_rules.direction))
        b->setChecked(true);
    m_updating = false;
}

void TfrmEditorJavaScript::rebuild(bool defaults)
{
    // The rules regenerate the preview first; the controls are then refilled from what the rules
    // now hold.
    m_rules.BuildPreview(defaults);
    fillControls();
    m_preview->showFile(m_rules.PreviewFile());
}

void TfrmEditorJavaScript::readText()
{
    if (m_updating)
        return;
    m_rules.text = m_text->text();
    m_rules.fontName = m_font->currentText();
    m_rules.fontSize = m_size->currentText();
    m_rules.fontColor = m_fontColour->colour();
    rebuild(false);
}

void TfrmEditorJavaScript::browse(bool linkImage)
{
    // The file dialog starts in the configured image path; cancelling changes nothing.
    const QStringList files
        = ChooseEditorFiles(this, EditorPictureFilter(), Config().ImagePath, false);
    if (files.isEmpty())
        return;
    (linkImage ? m_rules.linkImagePath : m_rules.imagePath) = files.first();
    rebuild(false);
}

void TfrmEditorJavaScript::addPictures()
{
    const QStringList files
        = ChooseEditorFiles(this, EditorPictureFilter(), Config().ImagePath, true);
    if (files.isEmpty())
        return;
    m_rules.AddPictures(files);
    rebuild(false);
}

void TfrmEditorJavaScript::removePicture()
{
    // RemovePicture returns the row to select next. The list is refilled with m_updating set, and
    // rebuild then refills it again, keeping that row through fillControls' clamp.
    const int next = m_rules.RemovePicture(m_pictures->currentRow());
    m_updating = true;
    m_pictures->clear();
    m_pictures->addItems(m_rules.files);
    m_pictures->setCurrentRow(next);
    m_updating = false;
    rebuild(false);
}

void TfrmEditorJavaScript::linkPicture()
{
    const int row = m_pictures->currentRow();
    // Only a selected row within the picture list can get a link.
    if (row < 0 || row >= m_rules.files.size())
        return;
    // value(row) gives an empty string when links or titles are shorter than the picture list.
    QString link = m_rules.links.value(row);
    QString target;
    QString title = m_rules.titles.value(row);
    if (!AskLink(this, link, target, title))
        return;
    // Only the link and title are stored for the picture, and no rebuild follows.
    m_rules.links[row] = link;
    m_rules.titles[row] = title;
}

void TfrmEditorJavaScript::confirm()
{
    // The dialog stays open when Confirm returns false.
    if (m_rules.Confirm())
        accept();
}
