/*
 * Edits a sheet of text-link style rules through three layers of dialog. TfrmCssEditor lists the
 * rules held by its TCssSheetEditor and previews the selected one. Its add, remove, rename and
 * import actions go through that editor, and the list is refilled after each change. Adding or
 * editing opens a TfrmCssEditorItem, which loads a rule's four states into four TFrameCssEditor
 * tabs and writes them back only when that dialog is accepted. Each frame converts between a
 * TCssFontInfo and its checkboxes, colour buttons, font combo and size spin box, and emits changed
 * so the item dialog can redraw its sample.
 */
#include "wCssEditor.h"

#include "wDialogKit.h"
#include "wHyperlink.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// ---- One state -------------------------------------------------------------------------------

TFrameCssEditor::TFrameCssEditor(bool fontShown, QWidget *parent)
    : QFrame(parent)
    , m_fontShown(fontShown)
{
    auto *decoration = new QGroupBox(QStringLiteral("&Decoration:"), this);
    auto *boxes = new QVBoxLayout(decoration);
    auto box = [&](const QString &caption) {
        auto *b = new QCheckBox(caption, decoration);
        boxes->addWidget(b);
        // Every decoration box reports a toggle as changed, which drives the owning dialog's
        // sample refresh.
        connect(b, &QCheckBox::toggled, this, &TFrameCssEditor::changed);
        return b;
    };
    m_none = box(QStringLiteral("&None"));
    m_underline = box(QStringLiteral("&Underline"));
    m_lineThrough = box(QStringLiteral("Line-&through"));
    m_overline = box(QStringLiteral("Ove&rline"));
    m_blink = box(QStringLiteral("&Blinking"));
    m_blink->hide(); // browsers no longer blink; kept so a stored "B" survives an edit

    m_color = new TColorButton(QStringLiteral("No Change"), QStringLiteral("More Colors .."), this);
    m_bgcolor
        = new TColorButton(QStringLiteral("No change"), QStringLiteral("More Colors .."), this);
    connect(m_color, &TColorButton::colourChosen, this, &TFrameCssEditor::changed);
    connect(m_bgcolor, &TColorButton::colourChosen, this, &TFrameCssEditor::changed);
    m_font = new TFontCombo(this);
    m_font->setEditable(false);
    // The blank entry at index 0 means no font is set, and Read maps that index to an empty font
    // name.
    m_font->insertItem(0, QString());
    m_font->setCurrentIndex(0);
    m_size = new QSpinBox(this);
    // The upper limit matches the clamp in Load, so a stored size of 1200 is shown as 999 and read
    // back as 999 when the size is visible.
    m_size->setRange(0, 999);
    m_size->setSpecialValueText(QStringLiteral(" ")); // 0: not set
    m_size->setSuffix(QStringLiteral(" px"));
    connect(m_font, &QComboBox::currentIndexChanged, this, &TFrameCssEditor::changed);
    connect(m_size, &QSpinBox::valueChanged, this, &TFrameCssEditor::changed);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Text Color: "), m_color);
    form->addRow(QStringLiteral("Background: "), m_bgcolor);
    form->addRow(QStringLiteral("Change Font: "), m_font);
    form->addRow(QStringLiteral("Change Size:"), m_size);
    // The hidden rows still hold their widgets, but Read then returns the stored m_fontName and
    // m_sizeValue instead of these controls.
    if (!fontShown) {
        form->setRowVisible(m_font, false);
        form->setRowVisible(m_size, false);
    }
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(decoration);
    layout->addLayout(form, 1);
}

void TFrameCssEditor::Load(const TCssFontInfo &info)
{
    // Font and size signals are blocked so that loading does not emit changed for each control,
    // and the checkboxes are blocked one by one in the loop.
    const QSignalBlocker b1(m_font), b2(m_size);
    const QString style = info.style.toUpper();
    // Each decoration is one letter in the style string, matched after upper-casing. For example,
    // "ul" becomes "UL", which checks Underline and Overline and nothing else.
    const std::pair<QCheckBox *, QChar> letters[] = {
        {m_none, 'N'}, {m_underline, 'U'}, {m_lineThrough, 'T'}, {m_overline, 'L'}, {m_blink, 'B'}};
    for (const auto &[box, letter] : letters) {
        const QSignalBlocker block(box);
        box->setChecked(style.contains(letter));
    }
    m_color->setColour(info.color);
    m_bgcolor->setColour(info.bgcolor);
    // Kept so that a hidden font and size, or a font with no entry in the combo, reach Read
    // unchanged.
    m_fontName = info.fontname;
    m_sizeValue = info.size;
    // An empty name picks the blank entry. A name that is not found gives -1, which leaves the
    // combo with no current entry, so Read returns the stored name.
    const int font = info.fontname.isEmpty() ? 0 : m_font->findText(info.fontname);
    m_font->setCurrentIndex(font < 0 ? -1 : font);
    m_size->setValue(std::clamp(info.size, 0, 999));
}

TCssFontInfo TFrameCssEditor::Read() const
{
    TCssFontInfo info;
    // Letters are appended in the fixed order N, U, T, L, B, so a loaded "LU" reads back as "UL".
    const std::pair<QCheckBox *, QChar> letters[] = {
        {m_none, 'N'}, {m_underline, 'U'}, {m_lineThrough, 'T'}, {m_overline, 'L'}, {m_blink, 'B'}};
    for (const auto &[box, letter] : letters)
        if (box->isChecked())
            info.style += letter;
    info.color = m_color->colour();
    info.bgcolor = m_bgcolor->colour();
    if (m_fontShown) {
        // A font not installed here shows no entry and is kept as it was.
        info.fontname = m_font->currentIndex() > 0 ? m_font->currentText()
            : m_font->currentIndex() < 0           ? m_fontName
                                                   : QString();
        info.size = m_size->value();
    } else {
        info.fontname = m_fontName;
        info.size = m_sizeValue;
    }
    return info;
}

// ---- "Add Style" ------------------------------------------------------------------------------

TfrmCssEditorItem::TfrmCssEditorItem(bool editing, QWidget *parent)
    : QDialog(parent)
    , m_tabs(new QTabWidget(this))
    , m_preview(new TCssPreview(this))
{
    setObjectName(QStringLiteral("frmCssEditorItem"));
    setWindowTitle(editing ? QStringLiteral("Edit Style") : QStringLiteral("Add Style"));
    const QString captions[] = {QStringLiteral("Link"), QStringLiteral("Hover"),
                                QStringLiteral("Active"), QStringLiteral("Visited")};
    // Tab 0 ("Link") is built without font and size, while tabs 1 to 3 show them. The tab index is
    // the state number passed to ReadState and WriteState.
    for (int k = 0; k < 4; ++k) {
        m_states[k] = new TFrameCssEditor(k != 0, m_tabs);
        m_tabs->addTab(m_states[k], captions[k]);
        connect(m_states[k], &TFrameCssEditor::changed, this, &TfrmCssEditorItem::refreshSample);
    }
    auto *sample = new QGroupBox(QStringLiteral(" Preview  "), this);
    (new QVBoxLayout(sample))->addWidget(m_preview);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(sample);
    layout->addWidget(buttons);
    // Drawing once here gives the sample a starting picture before LoadRule fills the tabs.
    refreshSample();
}

void TfrmCssEditorItem::LoadRule(const TXMLWebCssObject &rule)
{
    // Load blocks the frame's own control signals, so the sample is refreshed explicitly after all
    // four states are in.
    for (int k = 0; k < 4; ++k)
        m_states[k]->Load(rule.ReadState(k));
    refreshSample();
}

void TfrmCssEditorItem::WriteRule(TXMLWebCssObject &rule) const
{
    // Every state is written, including the font and size that the hidden Link controls kept from
    // the loaded rule.
    for (int k = 0; k < 4; ++k)
        rule.WriteState(k, m_states[k]->Read());
}

void TfrmCssEditorItem::refreshSample()
{
    // Only the first three states feed the preview, so the fourth (Visited) tab has no effect on
    // the sample.
    m_preview->SetStates(m_states[0]->Read(), m_states[1]->Read(), m_states[2]->Read());
    m_preview->ShowResting();
}

// ---- "Text Link Style Sheet" -------------------------------------------------------------------

TfrmCssEditor::TfrmCssEditor(QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_previewBox(new QGroupBox(QStringLiteral(" Preview  "), this))
    , m_preview(new TCssPreview(m_previewBox))
{
    setObjectName(QStringLiteral("frmCssEditor"));
    setWindowTitle(QStringLiteral("Text Link Style Sheet"));
    m_list->setObjectName(QStringLiteral("lvStyles"));
    // Only the edit key starts in-place editing, which leaves double-click free to open the Edit
    // dialog wired below.
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    (new QVBoxLayout(m_previewBox))->addWidget(m_preview);

    auto *side = new QVBoxLayout;
    auto button = [&](const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        side->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button(QStringLiteral("&Add"), [this] { AddStyle(); });
    button(QStringLiteral("&Remove"), [this] { RemoveStyle(); });
    button(QStringLiteral("&Edit"), [this] { EditStyle(); });
    // Rename only opens the in-place editor; the new name is applied in nameEdited when the item
    // changes.
    button(QStringLiteral("Re&name"), [this] {
        if (QListWidgetItem *item = m_list->currentItem())
            m_list->editItem(item);
    });
    button(QStringLiteral("Import"), [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Import Link Style Sheet from other Quillmark Files"), QString(),
            QStringLiteral("Quillmark V2 Files (*.wss);;All Files (*)"));
        // An empty path means the file dialog was cancelled, so nothing is imported.
        if (!file.isEmpty())
            ImportStyles(file);
    });
    side->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    side->addWidget(ok);
    side->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(m_previewBox);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);

    connect(m_list, &QListWidget::currentRowChanged, this, &TfrmCssEditor::selectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { EditStyle(); });
    connect(m_list, &QListWidget::itemChanged, this, &TfrmCssEditor::nameEdited);
    resize(420, 320);
    // Passing -1 selects no row, so the preview box starts hidden.
    fillList(-1);
}

void TfrmCssEditor::SetSheet(pugi::xml_node css)
{
    m_rules.SetSheet(css);
    fillList(0);
}

void TfrmCssEditor::fillList(int select)
{
    // m_filling makes nameEdited ignore the itemChanged signals raised while items are added and
    // their flags are set.
    m_filling = true;
    m_list->clear();
    for (const QString &name : m_rules.RuleNames()) {
        auto *item = new QListWidgetItem(name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_filling = false;
    // The requested row is clamped to the last entry. For example, select 5 in a list of 3 becomes
    // 2, and an empty list gives -1, which hides the preview.
    if (select >= m_list->count())
        select = m_list->count() - 1;
    m_list->setCurrentRow(select);
    // Called directly so the preview matches the selected rule even when setCurrentRow does not
    // change the row.
    selectionChanged();
}

void TfrmCssEditor::selectionChanged()
{
    const int row = m_list->currentRow();
    // A row outside the sheet, including -1 for no selection, hides the preview instead of reading
    // a rule.
    if (row < 0 || row >= m_rules.Sheet().RuleCount()) {
        m_previewBox->hide();
        return;
    }
    const TXMLWebCssObject *rule = m_rules.Sheet().Rules(row);
    m_preview->SetStates(rule->ReadState(0), rule->ReadState(1), rule->ReadState(2));
    m_preview->ShowResting();
    m_previewBox->show();
}

void TfrmCssEditor::nameEdited(QListWidgetItem *item)
{
    if (m_filling)
        return;
    const int row = m_list->row(item);
    if (row < 0 || row >= m_rules.Sheet().RuleCount())
        return;
    // An empty message means the rename was accepted; any other text is shown to the user after
    // the entry is reset.
    const QString message = m_rules.Rename(row, item->text());
    {
        // The entry shows the rule's name: the new one, or the old one given back.
        const QSignalBlocker block(m_list);
        // Signals are blocked so that this setText raises no itemChanged and does not re-enter
        // nameEdited.
        item->setText(m_rules.Sheet().Rules(row)->Name());
    }
    if (message.isEmpty())
        return;
    // The message box waits until the in-place editor has closed.
    QTimer::singleShot(0, this, [this, message] {
        QMessageBox::information(this, QStringLiteral("Quillmark V2"), message);
    });
}

void TfrmCssEditor::AddStyle()
{
    // On cancel the new rule is never added to the sheet, and the list stays as it was.
    auto rule = m_rules.NewRule();
    TfrmCssEditorItem item(false, this);
    item.LoadRule(*rule);
    if (item.exec() != QDialog::Accepted)
        return;
    item.WriteRule(*rule);
    // The value AddRule returns becomes the row selected after the refill, clamped by fillList.
    fillList(m_rules.AddRule(std::move(rule)));
}

void TfrmCssEditor::EditStyle()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_rules.Sheet().RuleCount())
        return;
    // The rule is changed in place through this pointer and its name does not change, so only the
    // preview is refreshed afterwards rather than the list.
    TXMLWebCssObject *rule = m_rules.Sheet().Rules(row);
    TfrmCssEditorItem item(true, this);
    item.LoadRule(*rule);
    if (item.exec() != QDialog::Accepted)
        return;
    item.WriteRule(*rule);
    selectionChanged();
}

void TfrmCssEditor::RemoveStyle()
{
    const int row = m_list->currentRow();
    // Only the no-selection case is rejected here, and after removal the list is refilled with the
    // first rule selected.
    if (row < 0)
        return;
    m_rules.RemoveRule(row);
    fillList(0);
}

void TfrmCssEditor::ImportStyles(const QString &file)
{
    // The list is refilled only when the import adds at least one rule, and the last rule is then
    // selected.
    if (m_rules.ImportFrom(file) > 0)
        fillList(m_rules.Sheet().RuleCount() - 1);
}
