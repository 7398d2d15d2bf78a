/*
 * Runs the modal "Hyperlink" window and maps its result onto plain values, onto an element's link
 * attributes or onto the text editor's link record. The window is a thin view over
 * THyperlinkRules: each control change is passed to the rules, and showRules writes every control
 * back from them. m_showing and signal blockers keep that write-back from feeding into the rules
 * again. The style part picks a rule of the site's style sheet, whose link, hover and active looks
 * TCssPreview shows. A test hook may stand in for the modal loop, and done hands the rules the
 * shared recent-address list on every close.
 */
#include "wHyperlink.h"

#include "cwMruManager.h"
#include "dwWebComponent.h"
#include "dwWebSite.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Shared by all hyperlink windows: set by SetRecentAddresses, passed to each new window and handed
// to the rules when it closes; it may stay null.
TMRUManager *g_recent = nullptr;
std::function<bool(TfrmBrowseLink &)> g_answer;

// TColor holds red in the low byte, then green, then blue: 0x00FF8040 gives red 0x40, green 0x80,
// blue 0xFF.
QColor ToQColor(TColor c)
{
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

// Signals are blocked while the list is swapped, so clearing and refilling are not taken for user
// edits.
void FillCombo(QComboBox *box, const QStringList &items)
{
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
}

// Sets the text of an editable combo box only when it differs, so the caret stays put.
void SetComboText(QComboBox *box, const QString &text)
{
    if (box->currentText() != text) {
        const QSignalBlocker block(box);
        box->setEditText(text);
    }
}
} // namespace

void SetRecentAddresses(TMRUManager *list)
{
    g_recent = list;
}

TMRUManager *RecentAddresses()
{
    return g_recent;
}

void SetHyperlinkAnswer(std::function<bool(TfrmBrowseLink &)> answer)
{
    g_answer = std::move(answer);
}

namespace {
// With a test hook set, the hook answers and done() still runs, so the rules' Close step and the
// result code happen as they would on a real close. Without a hook the window runs modally.
bool RunDialog(TfrmBrowseLink &dialog)
{
    if (g_answer) {
        const bool ok = g_answer(dialog);
        dialog.done(ok ? QDialog::Accepted : QDialog::Rejected);
        return ok;
    }
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

bool EditHyperlink(QWidget *parent, const TXMLWebSite *site, THyperlinkValues &values,
                   bool showStylePart)
{
    TfrmBrowseLink dialog(site, g_recent, parent);
    dialog.ShowStylePart(showStylePart);
    // A link that has none of these keeps the dialog's own start values.
    if (!values.link.isEmpty()) {
        dialog.SetStyleName(values.style);
        dialog.SetLinkTarget(values.target);
        dialog.SetLink(values.link);
        dialog.SetLinkTitle(values.title);
    }
    if (!RunDialog(dialog))
        return false;
    // The values are read back only on OK; on Cancel the caller's values stay as they were.
    values.link = dialog.GetLink();
    values.target = dialog.GetLinkTarget();
    values.title = dialog.GetLinkTitle();
    values.style = dialog.GetStyleName();
    return true;
}

bool EditElementLink(QWidget *parent, const TXMLWebSite *site, TXMLWebComponent &element)
{
    TfrmBrowseLink dialog(site, g_recent, parent);
    // Loading goes through the same setters the public API uses, so each attribute is shown in the
    // controls at once.
    dialog.LoadLinkFromElement(element);
    // Hidden after loading: the element's style is given back empty.
    dialog.ShowStylePart(false);
    if (!RunDialog(dialog))
        return false;
    // All four attributes are written even when empty, so clearing the link in the dialog also
    // clears the element's stored values.
    element.SetAttr("linkurl", dialog.GetLink());
    element.SetAttr("linktype", dialog.GetLinkTarget());
    element.SetAttr("linkstyle", dialog.GetStyleName());
    element.SetAttr("linktitle", dialog.GetLinkTitle());
    return true;
}

bool THyperlinkDialog::Execute(QWidget *parent, TLinkInfo &info)
{
    // The braces follow THyperlinkValues' order: link, target, title, style.
    THyperlinkValues values {info.url, info.linktarget, info.title, info.linkstyle};
    // m_siteOf is asked on each run, so the dialog uses the site current at that moment; an empty
    // function gives no site.
    if (!EditHyperlink(parent, m_siteOf ? m_siteOf() : nullptr, values, true))
        return false;
    info.url = values.link;
    info.linktarget = values.target;
    info.title = values.title;
    info.linkstyle = values.style;
    return true;
}

// ---- The window ------------------------------------------------------------------------------

TfrmBrowseLink::TfrmBrowseLink(const TXMLWebSite *site, const TMRUManager *recent, QWidget *parent)
    : QDialog(parent)
    , m_site(site)
    , m_rules(site, recent)
{
    setWindowTitle(QStringLiteral("Hyperlink"));
    setObjectName(QStringLiteral("frmBrowseLink"));
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    cbSchema = new QComboBox(this);
    named(cbSchema, "cbSchema");
    // showRules selects an item by m_rules.Kind(), so this list must follow the rules' kind
    // indices.
    cbSchema->addItems(THyperlinkRules::KindNames());

    // Each link kind has one page here, and showRules picks it by NotebookPage(). The order in
    // which pages are added (page, download, other) is therefore the index order.
    nb1 = new QStackedWidget(this);
    named(nb1, "nb1");
    // "Page"
    auto *pagePage = new QWidget(nb1);
    auto *pageForm = new QFormLayout(pagePage);
    cbbLink = new QComboBox(pagePage);
    named(cbbLink, "cbbLink");
    cbbLink->addItems(m_rules.PageNames());
    // No page is chosen until the rules give one.
    cbbLink->setCurrentIndex(-1);
    cbbBookmark = new QComboBox(pagePage);
    named(cbbBookmark, "cbbBookmark");
    cbbBookmark->setEditable(true);
    pageForm->addRow(QStringLiteral("URL: "), cbbLink);
    pageForm->addRow(QStringLiteral("Bookmark: "), cbbBookmark);
    nb1->addWidget(pagePage);
    // "Download"
    auto *downloadPage = new QWidget(nb1);
    auto *downloadForm = new QFormLayout(downloadPage);
    edtFile = new QLineEdit(downloadPage);
    named(edtFile, "edtFile");
    auto *browse = new QPushButton(QStringLiteral("Browse..."), downloadPage);
    named(browse, "btnBrowse");
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edtFile, 1);
    fileRow->addWidget(browse);
    cbb4 = new QComboBox(downloadPage);
    named(cbb4, "cbb4");
    cbb4->setEditable(true);
    // This combo stays disabled, and no handler passes its text to the rules.
    cbb4->setEnabled(false);
    downloadForm->addRow(QStringLiteral("URL: "), fileRow);
    downloadForm->addRow(QStringLiteral("Bookmark: "), cbb4);
    nb1->addWidget(downloadPage);
    // "Other"
    auto *otherPage = new QWidget(nb1);
    auto *otherForm = new QFormLayout(otherPage);
    cbb1 = new QComboBox(otherPage);
    named(cbb1, "cbb1");
    cbb1->setEditable(true);
    cbb1->addItems(m_rules.RecentAddresses());
    // The recent addresses fill the drop-down, but the edit field starts empty.
    cbb1->setEditText(QString());
    cbb2 = new QComboBox(otherPage);
    named(cbb2, "cbb2");
    cbb2->setEditable(true);
    lblBookmark2 = new QLabel(QStringLiteral("Bookmark: "), otherPage);
    otherForm->addRow(QStringLiteral("URL: "), cbb1);
    otherForm->addRow(lblBookmark2, cbb2);
    nb1->addWidget(otherPage);

    cbTarget = new QComboBox(this);
    named(cbTarget, "cbTarget");
    cbTarget->setEditable(true);
    cbTarget->addItems(THyperlinkRules::TargetNames());
    cbTarget->setCurrentIndex(0);
    lblTarget = new QLabel(QStringLiteral("Target: "), this);
    EditAlt = new QLineEdit(this);
    named(EditAlt, "EditAlt");

    grpStyle = new QGroupBox(QStringLiteral(" Text Link Style  "), this);
    named(grpStyle, "grpStyle");
    cbStyle = new QComboBox(grpStyle);
    named(cbStyle, "cbStyle");
    cbStyle->addItems(m_rules.StyleEntries());
    PreviewFrame = new TCssPreview(grpStyle);
    named(PreviewFrame, "PreviewFrame");
    auto *styleForm = new QFormLayout(grpStyle);
    styleForm->addRow(QStringLiteral("Style: "), cbStyle);
    styleForm->addRow(PreviewFrame);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Link Type: "), cbSchema);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    auto *tail = new QFormLayout;
    tail->addRow(lblTarget, cbTarget);
    tail->addRow(QStringLiteral("Title: "), EditAlt);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(nb1);
    layout->addLayout(tail);
    layout->addWidget(grpStyle);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Default chooser, which tests replace. An empty result, as from Cancel, leaves the path
    // unchanged.
    chooseFile = [this](const QString &current) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Open"), current,
                                            QStringLiteral("All Files (*)"));
    };

    // activated fires only for user picks, not for showRules' setCurrentIndex, so this slot needs
    // no m_showing guard.
    connect(cbSchema, &QComboBox::activated, this, [this](int index) {
        m_rules.ChooseKind(index);
        showRules();
        // The focus goes to the address with the caret at its end, so the text is not selected.
        if (m_rules.AddressWantsFocus()) {
            cbb1->setFocus();
            cbb1->lineEdit()->end(false);
        }
    });
    // Selecting bookmark 0 is not blocked: its editTextChanged passes that bookmark to the rules
    // before showRules runs.
    connect(cbbLink, &QComboBox::activated, this, [this](int index) {
        m_rules.ChoosePage(index);
        FillCombo(cbbBookmark, m_rules.PageBookmarks());
        cbbBookmark->setCurrentIndex(0);
        showRules();
    });
    // Typed text reaches the rules only outside showRules. This guard backs up the blockers in
    // SetComboText for writes that go around them.
    connect(cbbBookmark, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (!m_showing)
            m_rules.SetPageBookmark(t);
    });
    connect(edtFile, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_showing)
            m_rules.SetPath(t);
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = chooseFile ? chooseFile(edtFile->text()) : QString();
        if (!file.isEmpty()) {
            m_rules.SetPath(file);
            showRules();
        }
    });
    connect(cbb1, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (!m_showing)
            m_rules.SetAddress(t);
    });
    // Unlike the other text fields, a web bookmark edit is followed by showRules, so whatever the
    // rules derive from it is shown at once.
    connect(cbb2, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (m_showing)
            return;
        m_rules.SetWebBookmark(t);
        showRules();
    });
    connect(cbTarget, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (!m_showing)
            m_rules.SetLinkTarget(t);
    });
    connect(EditAlt, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_showing)
            m_rules.SetLinkTitle(t);
    });
    // A style pick also rebuilds the preview from the chosen style-sheet rule.
    connect(cbStyle, &QComboBox::activated, this, [this](int index) {
        m_rules.ChooseStyle(index);
        styleChanged();
    });
    // Both run once, so the controls and the preview start from the rules' initial state.
    showRules();
    styleChanged();
}

void TfrmBrowseLink::showRules()
{
    // The flag stays set through the whole write-back, so the slots of controls not blocked here
    // (edtFile, EditAlt, and cbb2's enable changes) ignore their own signals.
    m_showing = true;
    {
        const QSignalBlocker b(cbSchema);
        cbSchema->setCurrentIndex(m_rules.Kind());
    }
    nb1->setCurrentIndex(m_rules.NotebookPage());
    {
        const QSignalBlocker b(cbbLink);
        cbbLink->setCurrentIndex(m_rules.PageIndex());
    }
    SetComboText(cbbBookmark, m_rules.PageBookmark());
    // The text is set only when it differs, so the caret of a field being typed in stays where it
    // is.
    if (edtFile->text() != m_rules.Path())
        edtFile->setText(m_rules.Path());
    SetComboText(cbb1, m_rules.Address());
    SetComboText(cbb2, m_rules.WebBookmark());
    cbb2->setEnabled(m_rules.WebBookmarkEnabled());
    lblBookmark2->setEnabled(m_rules.WebBookmarkEnabled());
    cbTarget->setEnabled(m_rules.TargetEnabled());
    lblTarget->setEnabled(m_rules.TargetEnabled());
    SetComboText(cbTarget, m_rules.GetLinkTarget());
    if (EditAlt->text() != m_rules.GetLinkTitle())
        EditAlt->setText(m_rules.GetLinkTitle());
    {
        const QSignalBlocker b(cbStyle);
        cbStyle->setCurrentIndex(m_rules.StyleIndex());
    }
    grpStyle->setVisible(m_rules.StylePartShown());
    m_showing = false;
}

void TfrmBrowseLink::styleChanged()
{
    // Default-constructed states stand for no rule. Index 0 is the entry without a rule, and index
    // n reads style-sheet rule n-1, so index 3 reads rule 2. An index past the rule count, or no
    // site, leaves the defaults.
    TCssFontInfo states[3];
    const int index = m_rules.StyleIndex();
    if (index > 0 && m_site) {
        const TXMLWebCssStyle &css = m_site->StyleSheet();
        if (index - 1 < css.RuleCount())
            for (int s = 0; s < 3; ++s)
                states[s] = css.Rules(index - 1)->ReadState(s);
    }
    PreviewFrame->SetStates(states[0], states[1], states[2]);
    // Goes back to the resting look, so a hover or active look from the old rule does not linger.
    PreviewFrame->ShowResting();
}

void TfrmBrowseLink::SetLink(const QString &link)
{
    m_rules.SetLink(link);
    showRules();
}

void TfrmBrowseLink::SetLinkTarget(const QString &text)
{
    m_rules.SetLinkTarget(text);
    showRules();
}

void TfrmBrowseLink::SetLinkTitle(const QString &text)
{
    m_rules.SetLinkTitle(text);
    showRules();
}

void TfrmBrowseLink::SetStyleName(const QString &name)
{
    m_rules.SetStyleName(name);
    showRules();
    // The style index may change, so the preview is rebuilt as well.
    styleChanged();
}

void TfrmBrowseLink::ShowStylePart(bool shown)
{
    const bool was = m_rules.StylePartShown();
    m_rules.ShowStylePart(shown);
    showRules();
    styleChanged();
    // Shrinks by a fixed 65 pixels, never below zero, only when the part goes from shown to
    // hidden. Showing it again leaves the size to the layout.
    if (was && !shown)
        resize(width(), std::max(0, height() - 65));
}

void TfrmBrowseLink::LoadLinkFromElement(const TXMLWebComponent &element)
{
    // Each setter shows the controls again, so the window reflects all four attributes once this
    // returns.
    SetLink(element.GetAttr("linkurl"));
    SetLinkTarget(element.GetAttr("linktype"));
    SetStyleName(element.GetAttr("linkstyle"));
    SetLinkTitle(element.GetAttr("linktitle"));
}

void TfrmBrowseLink::done(int result)
{
    // OK and Cancel alike remember a typed address.
    m_rules.Close(g_recent);
    QDialog::done(result);
}

// ---- The style sample ------------------------------------------------------------------------

TCssPreview::TCssPreview(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(QStringLiteral("Text Link"), this))
    , m_overline(new QWidget(m_label))
{
    m_label->setObjectName(QStringLiteral("lblTextLink"));
    m_label->setAutoFillBackground(true);
    // Mouse events pass through the label, so the preview itself gets press and release for the
    // active look.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A one-pixel strip over the label's top edge draws the overline, which QFont has no setting
    // for.
    m_overline->setAutoFillBackground(true);
    m_overline->hide();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_label);
    layout->addStretch(1);
    setMinimumHeight(36);
    ShowResting();
}

void TCssPreview::SetStates(const TCssFontInfo &link, const TCssFontInfo &hover,
                            const TCssFontInfo &active)
{
    m_states[0] = link;
    m_states[1] = hover;
    m_states[2] = active;
}

bool TCssPreview::OverlineShown() const
{
    return !m_overline->isHidden();
}

// Resets to the base look (10 pt Tahoma, underlined, blue on the button colour) and then applies
// the link state. ShowHover and ShowActive apply their state over the current look, so they build
// on this one.
void TCssPreview::ShowResting()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    font.setUnderline(true);
    m_label->setFont(font);
    QPalette p = m_label->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    m_label->setPalette(p);
    apply(m_states[0]);
}

void TCssPreview::ShowHover()
{
    apply(m_states[1]);
}

void TCssPreview::ShowActive()
{
    apply(m_states[2]);
}

// Only set fields change the current font and palette: an empty font name, kNoColor and a size of
// zero or less keep what is there.
void TCssPreview::apply(const TCssFontInfo &state)
{
    QFont font = m_label->font();
    QPalette p = m_label->palette();
    if (!state.fontname.isEmpty())
        font.setFamily(state.fontname);
    if (state.color != kNoColor)
        p.setColor(QPalette::WindowText, ToQColor(state.color));
    if (state.bgcolor != kNoColor)
        p.setColor(QPalette::Window, ToQColor(state.bgcolor));
    // The size is taken as pixels and turned into points at the screen's logical DPI, at least 1
    // pt: 16 px at 96 dpi gives 16·72/96 = 12 pt.
    if (state.size > 0) {
        const qreal dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
        font.setPointSize(std::max(1, int(std::lround(state.size * 72.0 / dpi))));
    }
    // The overline is hidden first and shown again only if the style has an L.
    m_overline->hide();
    // Letters take effect left to right and case is ignored. N clears underline, strike-out, bold
    // and italic, so "NU" ends underlined while "UN" ends plain. Other letters are ignored.
    for (const QChar letter : state.style.toUpper()) {
        if (letter == QLatin1Char('N')) {
            font.setUnderline(false);
            font.setStrikeOut(false);
            font.setBold(false);
            font.setItalic(false);
        } else if (letter == QLatin1Char('U')) {
            font.setUnderline(true);
        } else if (letter == QLatin1Char('T')) {
            font.setStrikeOut(true);
        } else if (letter == QLatin1Char('L')) {
            QPalette line = m_overline->palette();
            line.setColor(QPalette::Window,
                          state.color != kNoColor ? ToQColor(state.color) : QColor(Qt::blue));
            m_overline->setPalette(line);
            // The strip sits one pixel below the label's top and spans its current width, at least
            // 1 px.
            m_overline->setGeometry(0, 1, std::max(1, m_label->width()), 1);
            m_overline->show();
        }
    }
    m_label->setFont(font);
    m_label->setPalette(p);
}

void TCssPreview::enterEvent(QEnterEvent *event)
{
    ShowHover();
    QWidget::enterEvent(event);
}

void TCssPreview::leaveEvent(QEvent *event)
{
    ShowResting();
    QWidget::leaveEvent(event);
}

void TCssPreview::mousePressEvent(QMouseEvent *event)
{
    // The press is accepted, so it does not reach the parent; the release restores the resting
    // look.
    ShowActive();
    event->accept();
}

void TCssPreview::mouseReleaseEvent(QMouseEvent *event)
{
    ShowResting();
    event->accept();
}
