/*
 * Implements the page properties dialog: five tabs (meta tags, background, appearance, transition
 * effects, header with password) edit one TPagePropertyValues. LoadFromPage loads the values
 * through TPagePropertyRules and showValues copies them into the controls. On OK, ReadControls
 * copies them back and TPagePropertyRules::Write stores them into the page. m_showing marks
 * programmatic filling so the effect combo's handler does not overwrite stored values, and
 * updateEnabling recomputes which controls can be edited after every relevant change.
 * ShowPageProperties is the entry point, and a test hook can stand in for exec.
 */
#include "wEditorBody.h"

#include "dwWebPage.h"
#include "wDialogKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The test hook for ShowPageProperties; it is empty until SetPagePropertyAnswer sets it.
std::function<bool(TfrmEditorBody &)> g_answer;

// Returns a parentless layout; adding it to a form row hands over ownership.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets)
        row->addWidget(w);
    return row;
}
} // namespace

void SetPagePropertyAnswer(std::function<bool(TfrmEditorBody &)> answer)
{
    g_answer = std::move(answer);
}

bool ShowPageProperties(QWidget *parent, TXMLWebPage &page)
{
    TfrmEditorBody dialog(parent);
    dialog.LoadFromPage(page);
    // The hook may edit the controls first. On true, accept() runs exactly as OK would: the
    // controls are read and written into the page.
    if (g_answer) {
        if (!g_answer(dialog))
            return false;
        dialog.accept();
        return true;
    }
    return dialog.exec() == QDialog::Accepted;
}

TfrmEditorBody::TfrmEditorBody(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Page Properties"));
    setObjectName(QStringLiteral("frmEditorBody"));
    m_tabs = new QTabWidget(this);
    // Tab order matters: LoadFromPage opens the dialog on index 1, the Background tab.
    m_tabs->addTab(buildMeta(), QStringLiteral("Meta Tags"));
    m_tabs->addTab(buildBackground(), QStringLiteral("Background"));
    m_tabs->addTab(buildAppearance(), QStringLiteral("Appearance"));
    m_tabs->addTab(buildEffects(), QStringLiteral("Special Effects"));
    m_tabs->addTab(buildHeader(), QStringLiteral("Header"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmEditorBody::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

QWidget *TfrmEditorBody::buildMeta()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    edtTitle = new QLineEdit(page);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    edtAuthor = new QLineEdit(page);
    memKeywords = new QPlainTextEdit(page);
    memDescription = new QPlainTextEdit(page);
    chkGenerator = new QCheckBox(QStringLiteral("No \"Generator\""), page);
    form->addRow(QStringLiteral("Title:"), edtTitle);
    form->addRow(QStringLiteral("Author:"), edtAuthor);
    form->addRow(QStringLiteral("Keywords:"), memKeywords);
    form->addRow(QStringLiteral("Description:"), memDescription);
    form->addRow(chkGenerator);
    return page;
}

QWidget *TfrmEditorBody::buildBackground()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    chkImage = new QCheckBox(QStringLiteral("Background Image"), page);
    edtImage = new QLineEdit(page);
    btnImage = new QPushButton(QStringLiteral("Browse..."), page);
    chkFixed = new QCheckBox(QStringLiteral("Fixed Background"), page);
    chkMusic = new QCheckBox(QStringLiteral("Background Music"), page);
    edtMusic = new QLineEdit(page);
    btnMusic = new QPushButton(QStringLiteral("Browse..."), page);
    chkForever = new QCheckBox(QStringLiteral("Forever"), page);
    seLoop = new QSpinBox(page);
    // At least one loop; the box is disabled while Forever is ticked.
    seLoop->setRange(1, 9999);
    form->addRow(chkImage);
    form->addRow(Row({edtImage, btnImage}));
    form->addRow(chkFixed);
    form->addRow(chkMusic);
    form->addRow(Row({edtMusic, btnMusic}));
    form->addRow(chkForever);
    form->addRow(QStringLiteral("Loop:"), seLoop);
    for (QCheckBox *b : {chkImage, chkMusic, chkForever})
        connect(b, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(btnImage, &QPushButton::clicked, this, [this] {
        // A cancelled chooser returns empty, which keeps the path already typed.
        const QString f = ChooseFile(this, QStringLiteral("Open Picture"), kPictureFilter,
                                     edtImage->text(), TRememberedFolder::Image);
        if (!f.isEmpty())
            edtImage->setText(f);
    });
    connect(btnMusic, &QPushButton::clicked, this, [this] {
        const QString f = ChooseFile(this, QStringLiteral("Open Sound"), kSoundFilter,
                                     edtMusic->text(), TRememberedFolder::Sound);
        if (!f.isEmpty())
            edtMusic->setText(f);
    });
    return page;
}

QWidget *TfrmEditorBody::buildAppearance()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    rbLeft = new QRadioButton(QStringLiteral("Left"), page);
    rbCenter = new QRadioButton(QStringLiteral("Center"), page);
    form->addRow(QStringLiteral("Align:"), Row({rbLeft, rbCenter}));
    const char *const captions[5]
        = {"Default Text: ", "Background: ", "Normal Link: ", "Visited Link: ", "Active Link: "};
    for (int i = 0; i < 5; ++i) {
        // Each button's none shows the page's default colour for its slot, so "Default Color"
        // looks like what the page would show. Slot order (text, background, normal, visited,
        // active link) must match the arrays in showValues and ReadControls.
        m_colours[i]
            = new TColorButton(QStringLiteral("Default Color"), QStringLiteral("More Colors .."),
                               page, QColorOf(TPagePropertyRules::DefaultShown(i)));
        form->addRow(QString::fromLatin1(captions[i]), m_colours[i]);
    }
    cbCharset = new QComboBox(page);
    cbCharset->addItems(TPagePropertyRules::Charsets());
    edtCharsetCode = new QLineEdit(page);
    form->addRow(QStringLiteral("Character Set: "), Row({cbCharset, edtCharsetCode}));
    // activated fires only on user picks. The typed code is saved first so SelectCharset sees it
    // before it decides the new code, which is then shown again.
    connect(cbCharset, &QComboBox::activated, this, [this](int item) {
        m_values.charsetCode = edtCharsetCode->text();
        TPagePropertyRules::SelectCharset(m_values, item);
        edtCharsetCode->setText(m_values.charsetCode);
        updateEnabling();
    });
    return page;
}

QWidget *TfrmEditorBody::buildEffects()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(
        new QLabel(QStringLiteral("Transition Effects (Internet Explorer only):"), page));
    auto *form = new QFormLayout;
    cbEvent = new QComboBox(page);
    cbEvent->setObjectName(QStringLiteral("cbEvent"));
    cbEvent->addItems(TPagePropertyRules::Events());
    cbEffect = new QComboBox(page);
    cbEffect->setObjectName(QStringLiteral("cbEffect"));
    cbEffect->addItems(TPagePropertyRules::Effects());
    seDuration = new QSpinBox(page);
    seDuration->setObjectName(QStringLiteral("seDuration"));
    // Zero to 100 seconds; the box is disabled while effect index 0 is selected.
    seDuration->setRange(0, 100);
    seDuration->setSuffix(QStringLiteral(" sec"));
    form->addRow(QStringLiteral("Event:"), cbEvent);
    form->addRow(QStringLiteral("Effect:"), cbEffect);
    form->addRow(QStringLiteral("Duration:"), seDuration);
    layout->addLayout(form);
    layout->addWidget(new QLabel(
        QStringLiteral("Note that the transition effects do not function when previewing. You "
                       "need \npublish your pages to a web server on the internet and view them "
                       "in your\nweb browser."),
        page));
    chkImageCopy = new QCheckBox(QStringLiteral("No \"Image Copy\" Toolbar"), page);
    layout->addWidget(chkImageCopy);
    layout->addStretch(1);
    connect(cbEvent, &QComboBox::activated, this, [this](int event) {
        // The effect and duration shown for the old event are saved before SelectEvent switches
        // m_values to the new event's pair.
        m_values.shownEffect = cbEffect->currentIndex();
        m_values.shownDuration = seDuration->value();
        TPagePropertyRules::SelectEvent(m_values, event);
        // Only the slot's controls: the other tabs keep what the user typed.
        m_showing = true;
        cbEffect->setCurrentIndex(m_values.shownEffect);
        seDuration->setValue(m_values.shownDuration);
        m_showing = false;
        updateEnabling();
    });
    connect(cbEffect, &QComboBox::currentIndexChanged, this, [this](int effect) {
        // Skipped during programmatic filling here and in showValues, so shownEffect keeps the
        // loaded value.
        if (m_showing)
            return;
        m_values.shownEffect = effect;
        updateEnabling();
    });
    return page;
}

QWidget *TfrmEditorBody::buildHeader()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    memHead = new QPlainTextEdit(page);
    auto *load = new QPushButton(QStringLiteral("Load from File"), page);
    auto *cut = new QPushButton(QStringLiteral("Cut"), page);
    auto *copy = new QPushButton(QStringLiteral("Copy"), page);
    auto *paste = new QPushButton(QStringLiteral("Paste"), page);
    edtBodyCode = new QLineEdit(page);
    chkProtect = new QCheckBox(page);
    chkProtect->setObjectName(QStringLiteral("chkProtect"));
    edtPassword = new QLineEdit(page);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    lblPasswordState = new QLabel(page);
    btnRemovePassword = new QPushButton(QStringLiteral("Remove Password"), page);
    cbFailed = new QComboBox(page);
    cbFailed->setEditable(true);
    form->addRow(QStringLiteral("Custom Header: "), memHead);
    form->addRow(Row({load, cut, copy, paste}));
    form->addRow(QStringLiteral("Code in Body tag:"), edtBodyCode);
    form->addRow(QStringLiteral("Enable Password Protection:"), chkProtect);
    form->addRow(QStringLiteral("Password:"), Row({edtPassword, btnRemovePassword}));
    form->addRow(lblPasswordState);
    form->addRow(QStringLiteral("Link on failed:"), cbFailed);
    form->addRow(new QLabel(QStringLiteral("Password protection only keeps casual visitors out: "
                                           "the page itself is not encrypted."),
                            page));
    connect(chkProtect, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(btnRemovePassword, &QPushButton::clicked, this, [this] {
        // The stored password is only flagged for removal here; the page changes when Write runs
        // on OK.
        m_values.removePassword = true;
        edtPassword->clear();
        updateEnabling();
    });
    connect(load, &QPushButton::clicked, this, [this] {
        // A cancel gives an empty name, so the open below is skipped and the header is kept.
        const QString f = QFileDialog::getOpenFileName(
            this, QStringLiteral("Open"), QString(),
            QStringLiteral("Text Files (*.txt);;Html Files (*.htm *.html);;All Files (*)"));
        QFile file(f);
        if (!f.isEmpty() && file.open(QIODevice::ReadOnly))
            memHead->setPlainText(QString::fromUtf8(file.read(4 * 1024 * 1024)));
    });
    connect(cut, &QPushButton::clicked, memHead, &QPlainTextEdit::cut);
    connect(copy, &QPushButton::clicked, memHead, &QPlainTextEdit::copy);
    connect(paste, &QPushButton::clicked, memHead, &QPlainTextEdit::paste);
    return page;
}

void TfrmEditorBody::LoadFromPage(TXMLWebPage &page)
{
    // The page is kept so accept() can write to it; without LoadFromPage, OK writes nothing.
    m_page = &page;
    m_values = TPagePropertyRules::Load(page);
    showValues();
    m_tabs->setCurrentIndex(1);
}

void TfrmEditorBody::showValues()
{
    // Set for the whole fill so the effect combo's handler ignores the programmatic index change.
    m_showing = true;
    const TPagePropertyValues &v = m_values;
    edtTitle->setText(v.title);
    edtAuthor->setText(v.author);
    memKeywords->setPlainText(v.keywords);
    memDescription->setPlainText(v.description);
    chkGenerator->setChecked(v.noGenerator);
    chkImage->setChecked(v.useImage);
    edtImage->setText(v.image);
    chkFixed->setChecked(v.fixed);
    chkMusic->setChecked(v.useMusic);
    edtMusic->setText(v.music);
    chkForever->setChecked(v.loopForever);
    seLoop->setValue(v.loops);
    (v.align == 1 ? rbCenter : rbLeft)->setChecked(true);
    const TColor colours[5] = {v.text, v.background, v.link, v.visited, v.active};
    for (int i = 0; i < 5; ++i)
        m_colours[i]->setColour(colours[i]);
    cbCharset->setCurrentIndex(v.charsetItem);
    edtCharsetCode->setText(v.charsetCode);
    cbEvent->setCurrentIndex(v.event);
    cbEffect->setCurrentIndex(v.shownEffect);
    seDuration->setValue(v.shownDuration);
    chkImageCopy->setChecked(v.noImageToolbar);
    memHead->setPlainText(v.headCode);
    edtBodyCode->setText(v.bodyCode);
    chkProtect->setChecked(v.protect);
    edtPassword->setText(v.newPassword);
    cbFailed->setEditText(v.failedLink);
    m_showing = false;
    // Called once at the end, after all the controls hold the loaded values.
    updateEnabling();
}

void TfrmEditorBody::updateEnabling()
{
    edtImage->setEnabled(chkImage->isChecked());
    btnImage->setEnabled(chkImage->isChecked());
    chkFixed->setEnabled(chkImage->isChecked());
    edtMusic->setEnabled(chkMusic->isChecked());
    btnMusic->setEnabled(chkMusic->isChecked());
    chkForever->setEnabled(chkMusic->isChecked());
    // The loop count is editable only with music on and Forever off.
    seLoop->setEnabled(chkMusic->isChecked() && !chkForever->isChecked());
    seDuration->setEnabled(cbEffect->currentIndex() != 0);
    // The charset code can be typed only for charset item 0.
    edtCharsetCode->setEnabled(cbCharset->currentIndex() == 0);
    const bool protect = chkProtect->isChecked();
    edtPassword->setEnabled(protect);
    cbFailed->setEnabled(protect);
    // The remove button and the "set" message depend on a stored password that has not yet been
    // flagged for removal.
    const bool stored = m_values.hasStoredPassword && !m_values.removePassword;
    btnRemovePassword->setEnabled(stored);
    lblPasswordState->setText(stored ? QStringLiteral("A password is set; type a new one to "
                                                      "change it.")
                                     : QStringLiteral("No password is set."));
}

// Mirrors showValues field for field. hasStoredPassword and removePassword have no control, so
// they keep what Load and the remove button left in m_values.
void TfrmEditorBody::ReadControls()
{
    TPagePropertyValues &v = m_values;
    v.title = edtTitle->text();
    v.author = edtAuthor->text();
    v.keywords = memKeywords->toPlainText();
    v.description = memDescription->toPlainText();
    v.noGenerator = chkGenerator->isChecked();
    v.useImage = chkImage->isChecked();
    v.image = edtImage->text();
    v.fixed = chkFixed->isChecked();
    v.useMusic = chkMusic->isChecked();
    v.music = edtMusic->text();
    v.loopForever = chkForever->isChecked();
    v.loops = seLoop->value();
    v.align = rbCenter->isChecked() ? 1 : 0;
    TColor *targets[5] = {&v.text, &v.background, &v.link, &v.visited, &v.active};
    for (int i = 0; i < 5; ++i)
        *targets[i] = m_colours[i]->colour();
    v.charsetItem = cbCharset->currentIndex();
    v.charsetCode = edtCharsetCode->text();
    v.shownEffect = cbEffect->currentIndex();
    v.shownDuration = seDuration->value();
    v.noImageToolbar = chkImageCopy->isChecked();
    v.headCode = memHead->toPlainText();
    v.bodyCode = edtBodyCode->text();
    v.protect = chkProtect->isChecked();
    v.newPassword = edtPassword->text();
    // currentText reads the editable combo's typed text as well as a listed item.
    v.failedLink = cbFailed->currentText();
}

void TfrmEditorBody::accept()
{
    ReadControls();
    // Write runs only when LoadFromPage supplied a page. QDialog::accept follows in every case, so
    // OK always closes the dialog.
    if (m_page)
        TPagePropertyRules::Write(m_values, *m_page);
    QDialog::accept();
}
