/*
 * Lets the user edit a navigation bar held in m_bar: its buttons, caption font and colours,
 * layout, pictures and sound, while TNavBarView paints that same bar live beside the controls.
 * Data moves both ways under the m_filling flag. fillControls copies the bar into the controls
 * with the flag set, so their change signals are ignored. controlsChanged and the button-list
 * commands copy edits back into the bar and then refresh the view. Whenever the bar changes
 * wholesale (LoadNavBar, ApplyLook, MakeCaptionReadable, a browsed picture), fillControls runs
 * again; on OK, accept writes the typed picture and sound paths into the bar.
 */
#include "wEditorNavBar.h"

#include "cwNavStyles.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "wDialogKit.h"
#include "wHyperlink.h"
#include "wNavbarTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

// The live view: every button drawn by the bar itself in its current look, a vertical bar
// centred across with its top at 10, a side-by-side bar 10 from the left and centred down.
// The button under the mouse shows its mouse-over look.
class TNavBarView : public QWidget
{
public:
    // Keeps a reference to the dialog's bar rather than a copy, so edits to the bar show on the
    // next repaint without any handoff.
    explicit TNavBarView(TNavBar &bar)
        : m_bar(bar)
    {
        // Without mouse tracking, mouseMoveEvent would fire only while a button is held, and hover
        // would not follow the pointer.
        setMouseTracking(true);
        // The background is filled white so the buttons are seen against a plain page colour
        // rather than the dialog's palette.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }
    void refresh()
    {
        const QSize size = m_bar.BarSize();
        // Adds 10 pixels of margin on each side, capped at 4000 per side. Example: a bar of
        // 100x120 asks for at least 120x140; the scroll area then shows scroll bars when the view
        // is larger than its viewport.
        setMinimumSize(std::min(size.width() + 20, 4000), std::min(size.height() + 20, 4000));
        update();
    }
    QRect buttonRect(int i) const
    {
        // A vertical bar puts button i at x centred, y = 10 + i*(h + spacing); with h=24 and
        // spacing 5, button 2 starts at y=68. A horizontal bar steps x the same way from 10 and
        // centres the whole bar's height vertically.
        const int w = m_bar.ButtonWidth(), h = m_bar.ButtonHeight();
        const QSize all = m_bar.BarSize();
        if (m_bar.Vertical())
            return QRect((width() - w) / 2, 10 + i * (h + m_bar.Spacing()), w, h);
        return QRect(10 + i * (w + m_bar.Spacing()), (height() - all.height()) / 2, w, h);
    }
    int hovered() const { return m_hover; }
    void hoverAt(QPoint p)
    {
        // If rectangles overlap, the last button containing the point wins; -1 means the pointer
        // is over no button.
        int now = -1;
        for (int i = 0; i < m_bar.Count(); ++i)
            if (buttonRect(i).contains(p))
                now = i;
        // Returns early while the pointer stays on the same button, which avoids repainting on
        // every mouse move.
        if (now == m_hover)
            return;
        // Puts the previously hovered button back to its own state. The bounds check covers a
        // button deleted since it was hovered.
        if (m_hover >= 0 && m_hover < m_bar.Count())
            m_bar.Item(m_hover).currentState = m_bar.Item(m_hover).state;
        m_hover = now;
        // State 1 gives the hovered button its mouse-over look, as the class comment describes.
        if (now >= 0)
            m_bar.Item(now).currentState = 1;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        for (int i = 0; i < m_bar.Count(); ++i) {
            const QRect r = buttonRect(i);
            // Each button is drawn by the bar itself at the top-left of its computed rectangle.
            m_bar.DrawButton(p, r.left(), -1, i, r.top());
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override { hoverAt(e->position().toPoint()); }
    // A point outside every rectangle clears the hover when the pointer leaves the view.
    void leaveEvent(QEvent *) override { hoverAt(QPoint(-1, -1)); }

private:
    TNavBar &m_bar;
    int m_hover = -1;
};

namespace {

// Builds a spin box limited to lo..hi with an optional unit suffix, for the font, layout and
// margin fields.
QSpinBox *Spin(int lo, int hi, const QString &suffix = {})
{
    auto *s = new QSpinBox;
    s->setRange(lo, hi);
    s->setSuffix(suffix);
    return s;
}

} // namespace

// The style library path defaults to navbar/all.nav under the component folder; SetLibraryPath can
// replace it before "&Style" is used.
TfrmEditorNavBar::TfrmEditorNavBar(const TXMLWebSite *site, QWidget *parent)
    : QDialog(parent)
    , m_site(site)
    , m_libraryPath(ComponentFolder() + QStringLiteral("navbar/all.nav"))
{
    setObjectName(QStringLiteral("frmEditorNavBar"));
    setWindowTitle(QStringLiteral("Navigation Bar"));

    // Buttons.
    lstButtons = new QListWidget;
    edtCaption = new QLineEdit;
    edtLink = new QLineEdit;
    // The link can't be typed; it changes only through the Link... dialog (btnLinkClick, then
    // SetLink).
    edtLink->setReadOnly(true);
    cbTarget = new QComboBox;
    cbTarget->setEditable(true);
    // The empty first entry lets a button have no target.
    cbTarget->addItems({QString(), QStringLiteral("_blank"), QStringLiteral("_parent"),
                        QStringLiteral("_self"), QStringLiteral("_top")});
    auto *btnAdd = new QPushButton(QStringLiteral("Add New Button"));
    auto *btnDelete = new QPushButton(QStringLiteral("Delete Button"));
    auto *btnUp = new QPushButton(QStringLiteral("Move Up"));
    auto *btnDown = new QPushButton(QStringLiteral("Move Down"));
    auto *btnLink = new QPushButton(QStringLiteral("Link..."));
    auto *buttonsBox = new QGroupBox(QStringLiteral("Buttons"));
    auto *bl = new QGridLayout(buttonsBox);
    bl->addWidget(lstButtons, 0, 0, 4, 1);
    bl->addWidget(btnAdd, 0, 1);
    bl->addWidget(btnDelete, 1, 1);
    bl->addWidget(btnUp, 2, 1);
    bl->addWidget(btnDown, 3, 1);
    auto *bf = new QFormLayout;
    bf->addRow(QStringLiteral("Caption: "), edtCaption);
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(edtLink, 1);
    linkRow->addWidget(btnLink);
    bf->addRow(QStringLiteral("Link: "), linkRow);
    bf->addRow(QStringLiteral("Target: "), cbTarget);
    bl->addLayout(bf, 4, 0, 1, 2);

    // Font.
    cbFont = new TFontCombo;
    spSize = Spin(8, 64);
    btnBold = new QCheckBox(QStringLiteral("Bold"));
    btnItalic = new QCheckBox(QStringLiteral("Italic"));
    btnUnderline = new QCheckBox(QStringLiteral("Underline"));
    btnTextColor = new TColorButton(QString(), QStringLiteral("More Color .."));
    btnOverColor = new TColorButton(QStringLiteral("No Change"), QStringLiteral("More Color .."));
    btnOverColor->setObjectName(QStringLiteral("btnOverColor"));
    auto *fontBox = new QGroupBox(QStringLiteral("Text"));
    auto *ff = new QFormLayout(fontBox);
    ff->addRow(QStringLiteral("Font: "), cbFont);
    ff->addRow(QStringLiteral("Text Size: "), spSize);
    auto *styles = new QHBoxLayout;
    styles->addWidget(btnBold);
    styles->addWidget(btnItalic);
    styles->addWidget(btnUnderline);
    ff->addRow(QStringLiteral("Text Style: "), styles);
    ff->addRow(QStringLiteral("Normal Text Color: "), btnTextColor);
    ff->addRow(QStringLiteral("Mouseover Text Color: "), btnOverColor);

    // Layout.
    rbVertical = new QRadioButton(QStringLiteral("&Vertical bar"));
    rbHorizontal = new QRadioButton(QStringLiteral("Ho&rizontal bar"));
    spSpace = Spin(0, 999, QStringLiteral(" pixels"));
    spWidth = Spin(1, 2000);
    spWidth->setObjectName(QStringLiteral("spWidth"));
    spHeight = Spin(1, 2000);
    spHeight->setObjectName(QStringLiteral("spHeight"));
    spHorMargin = Spin(0, 999);
    spVerMargin = Spin(0, 999);
    auto *layoutBox = new QGroupBox(QStringLiteral("Layout"));
    auto *lf = new QFormLayout(layoutBox);
    auto *dir = new QHBoxLayout;
    dir->addWidget(rbVertical);
    dir->addWidget(rbHorizontal);
    lf->addRow(dir);
    lf->addRow(QStringLiteral("Space: "), spSpace);
    auto *size = new QHBoxLayout;
    size->addWidget(spWidth);
    size->addWidget(new QLabel(QStringLiteral("x")));
    size->addWidget(spHeight);
    lf->addRow(QStringLiteral("Button Size: "), size);
    auto *margins = new QHBoxLayout;
    margins->addWidget(spHorMargin);
    margins->addWidget(spVerMargin);
    lf->addRow(QStringLiteral("Margins: "), margins);

    // Pictures.
    edtNormal = new QLineEdit;
    edtNormal->setObjectName(QStringLiteral("edtNormal"));
    edtOver = new QLineEdit;
    edtOver->setObjectName(QStringLiteral("edtOver"));
    edtSound = new QLineEdit;
    edtSound->setObjectName(QStringLiteral("edtSound"));
    auto *picBox = new QGroupBox(QStringLiteral("Images"));
    auto *pf = new QFormLayout(picBox);
    // Builds one row with the path field stretched and a Browse... button beside it, and hands the
    // new button back through the reference parameter so it can be connected below.
    const auto fileRow = [pf](const QString &label, QLineEdit *field, QPushButton *&browse) {
        auto *row = new QHBoxLayout;
        row->addWidget(field, 1);
        browse = new QPushButton(QStringLiteral("Browse..."));
        row->addWidget(browse);
        pf->addRow(label, row);
    };
    QPushButton *bNormal, *bOver, *bSound;
    fileRow(QStringLiteral("Original Image:"), edtNormal, bNormal);
    fileRow(QStringLiteral("Mouseover Image:"), edtOver, bOver);
    fileRow(QStringLiteral("Mouseover Sound:"), edtSound, bSound);
    bNormal->setObjectName(QStringLiteral("btnBrowseNormal"));
    bOver->setObjectName(QStringLiteral("btnBrowseOver"));

    // Live view and the dialog's buttons.
    m_view = new TNavBarView(m_bar);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_view);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(280, 300);
    btnStyle = new QPushButton(QStringLiteral("&Style"));
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    box->addButton(btnStyle, QDialogButtonBox::ActionRole);

    auto *left = new QVBoxLayout;
    left->addWidget(buttonsBox);
    left->addWidget(picBox);
    auto *middle = new QVBoxLayout;
    middle->addWidget(fontBox);
    middle->addWidget(layoutBox);
    middle->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(middle, 2);
    columns->addWidget(scroll, 2);
    auto *all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addWidget(box);

    // Default buttons: one per page, or four when the site has fewer than two pages.
    const int pages = site ? site->PageCount() : 0;
    if (pages < 2) {
        for (int i = 0; i < 4; ++i)
            m_bar.Add({QStringLiteral("Quillmark"), {}, {}, 0, 0});
    } else {
        for (int i = 0; i < pages; ++i) {
            const TXMLWebPage *page = site->PageByIndex(i);
            if (page)
                m_bar.Add({page->Name(), QStringLiteral("page://") + page->Id(), {}, 0, 0});
        }
    }
    // Set after the buttons are added; fillControls at the end of the constructor copies these
    // sizes into the spin boxes.
    m_bar.SetButtonWidth(100);
    m_bar.SetButtonHeight(24);

    connect(box, &QDialogButtonBox::accepted, this, &TfrmEditorNavBar::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnStyle, &QPushButton::clicked, this, &TfrmEditorNavBar::btnStyleClick);
    // Changing the selected row refills the caption, link and target fields for that button.
    connect(lstButtons, &QListWidget::currentRowChanged, this, [this] { showButton(); });
    // textEdited fires only for user typing, not for setText, so showButton filling the field
    // never writes back into the bar.
    connect(edtCaption, &QLineEdit::textEdited, this, &TfrmEditorNavBar::SetCaption);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmEditorNavBar::AddButton);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmEditorNavBar::DeleteButton);
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveButton(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveButton(1); });
    connect(btnLink, &QPushButton::clicked, this, &TfrmEditorNavBar::btnLinkClick);
    connect(cbTarget, &QComboBox::currentTextChanged, this, [this](const QString &target) {
        const int i = SelectedButton();
        // currentTextChanged also fires when showButton sets the text, so the m_filling guard
        // keeps that from counting as an edit.
        if (!m_filling && i >= 0)
            m_bar.Item(i).target = target;
    });
    // Every font and layout control funnels into controlsChanged, which rewrites all these
    // settings of the bar from the controls at once.
    for (QSpinBox *s : {spSize, spSpace, spWidth, spHeight, spHorMargin, spVerMargin})
        connect(s, &QSpinBox::valueChanged, this, &TfrmEditorNavBar::controlsChanged);
    for (QCheckBox *c : {btnBold, btnItalic, btnUnderline})
        connect(c, &QCheckBox::toggled, this, &TfrmEditorNavBar::controlsChanged);
    connect(rbVertical, &QRadioButton::toggled, this, &TfrmEditorNavBar::controlsChanged);
    connect(cbFont, &QFontComboBox::currentTextChanged, this, &TfrmEditorNavBar::controlsChanged);
    connect(btnTextColor, &TColorButton::colourChosen, this, &TfrmEditorNavBar::controlsChanged);
    connect(btnOverColor, &TColorButton::colourChosen, this, &TfrmEditorNavBar::controlsChanged);
    connect(bNormal, &QPushButton::clicked, this, [this] { browsePicture(edtNormal, false); });
    connect(bOver, &QPushButton::clicked, this, [this] { browsePicture(edtOver, true); });
    connect(bSound, &QPushButton::clicked, this, [this] {
        const QString file
            = ChooseFile(this, QString(), kSoundFilter, edtSound->text(), TRememberedFolder::Sound);
        // A cancelled choice returns an empty text, which leaves both the field and the bar
        // unchanged.
        if (!file.isEmpty()) {
            edtSound->setText(file);
            m_bar.SetSoundPath(file);
        }
    });
    // Fills the controls before the dialog is shown, so they match the default bar built above.
    fillControls();
    resize(1000, 620);
}

void TfrmEditorNavBar::LoadNavBar(TXMLWebComponent &element)
{
    // Replaces the bar with the element's contents, then refills every control so none shows the
    // defaults.
    m_bar.LoadFromElement(element);
    fillControls();
}

void TfrmEditorNavBar::ApplyLook(const TNavStyle &style, const TNavLook &look)
{
    // Remembered so that a later "&Style" click can preselect this style and look in the chooser.
    m_styleName = style.name;
    m_lookId = look.id;
    ApplyNavLook(m_bar, style, look);
    fillControls();
}

void TfrmEditorNavBar::MakeCaptionReadable()
{
    m_bar.MakeCaptionReadable();
    fillControls();
}

void TfrmEditorNavBar::SetStyleCaption(const QString &caption)
{
    btnStyle->setText(caption);
}

void TfrmEditorNavBar::fillControls()
{
    // Without the flag, each setValue below would fire controlsChanged. That would write the
    // half-filled controls back into the bar and overwrite values not yet copied (for example, the
    // old width while only the size is set).
    m_filling = true;
    cbFont->setFontName(m_bar.FontName());
    spSize->setValue(m_bar.FontSize());
    // The font style is a bit set: 1 bold, 2 italic, 4 underline.
    btnBold->setChecked(m_bar.FontStyle() & 1);
    btnItalic->setChecked(m_bar.FontStyle() & 2);
    btnUnderline->setChecked(m_bar.FontStyle() & 4);
    btnTextColor->setColour(m_bar.FontColor());
    btnOverColor->setColour(m_bar.ActiveColor());
    // The "No Change" choice of the mouse-over colour shows the normal caption colour.
    btnOverColor->setNoneShows(QColorOf(m_bar.FontColor()));
    (m_bar.Vertical() ? rbVertical : rbHorizontal)->setChecked(true);
    spSpace->setValue(m_bar.Spacing());
    spWidth->setValue(m_bar.ButtonWidth());
    spHeight->setValue(m_bar.ButtonHeight());
    // A style picture gives the buttons its size.
    spWidth->setEnabled(!m_bar.PictureSetsSize());
    spHeight->setEnabled(!m_bar.PictureSetsSize());
    spHorMargin->setValue(m_bar.HorMargin());
    spVerMargin->setValue(m_bar.VerMargin());
    edtNormal->setText(m_bar.NormalPicturePath());
    edtOver->setText(m_bar.MouseOverPicturePath());
    edtSound->setText(m_bar.SoundPath());
    // The flag is cleared before refreshList, which saves and restores it itself. SelectButton(0)
    // then shows the first button, or clears the fields when the bar is empty.
    m_filling = false;
    refreshList();
    SelectButton(0);
    m_view->refresh();
}

void TfrmEditorNavBar::refreshList()
{
    // The row is kept so a rebuild stays on the same button. The flag is saved and restored
    // because clear() and addItem emit row changes that run showButton, which resets the flag.
    const int keep = lstButtons->currentRow();
    const bool filling = m_filling;
    m_filling = true;
    lstButtons->clear();
    for (int i = 0; i < m_bar.Count(); ++i)
        lstButtons->addItem(m_bar.Item(i).caption);
    // Clamps the old row to the new list. Example: row 3 when only 2 buttons remain becomes row 1;
    // an empty bar gives -1, which means no selection.
    lstButtons->setCurrentRow(std::min(keep, m_bar.Count() - 1));
    m_filling = filling;
}

int TfrmEditorNavBar::SelectedButton() const
{
    const int row = lstButtons->currentRow();
    // Returns -1 when nothing is selected or the list has more rows than the bar.
    return row >= 0 && row < m_bar.Count() ? row : -1;
}

void TfrmEditorNavBar::SelectButton(int index)
{
    lstButtons->setCurrentRow(index);
    // Called directly because setCurrentRow emits no signal when the row doesn't change, and the
    // fields must still be refilled.
    showButton();
}

void TfrmEditorNavBar::showButton()
{
    const int i = SelectedButton();
    m_filling = true;
    edtCaption->setText(i >= 0 ? m_bar.Item(i).caption : QString());
    edtLink->setText(i >= 0 ? m_bar.Item(i).link : QString());
    cbTarget->setCurrentText(i >= 0 ? m_bar.Item(i).target : QString());
    m_filling = false;
    // Focus and selection let the user type a new caption over the old one at once.
    edtCaption->setFocus();
    edtCaption->selectAll();
}

void TfrmEditorNavBar::controlsChanged()
{
    if (m_filling)
        return;
    // Bit 8 has no checkbox, so it is taken from the bar unchanged. Example: bold and underline
    // checked with bar style 8 give 1|4|8 = 13.
    const int style = (btnBold->isChecked() ? 1 : 0) | (btnItalic->isChecked() ? 2 : 0)
        | (btnUnderline->isChecked() ? 4 : 0) | (m_bar.FontStyle() & 8);
    m_bar.SetFont(cbFont->fontName(), spSize->value(), btnTextColor->colour(), style);
    m_bar.SetActiveColor(btnOverColor->colour());
    // "No Change" keeps the caption's colour: the button shows it.
    btnOverColor->setNoneShows(QColorOf(m_bar.FontColor()));
    m_bar.SetVertical(rbVertical->isChecked());
    m_bar.SetSpacing(spSpace->value());
    m_bar.SetButtonWidth(spWidth->value());
    m_bar.SetButtonHeight(spHeight->value());
    m_bar.SetMargins(spHorMargin->value(), spVerMargin->value());
    m_view->refresh();
}

void TfrmEditorNavBar::SetCaption(const QString &caption)
{
    const int i = SelectedButton();
    if (i < 0)
        return;
    // Only the one list item's text is updated; a full refreshList would rebuild the list and
    // disturb the selection while the user types.
    m_bar.Item(i).caption = caption;
    if (QListWidgetItem *line = lstButtons->item(i))
        line->setText(caption);
    m_view->refresh();
}

void TfrmEditorNavBar::SetLink(const QString &link, const QString &target)
{
    const int i = SelectedButton();
    if (i < 0)
        return;
    m_bar.Item(i).link = link;
    m_bar.Item(i).target = target;
    // Refills the fields so the read-only link field and the target show the new values.
    showButton();
}

void TfrmEditorNavBar::AddButton()
{
    // The new button goes after the selection, or at the top (index 0) when nothing is selected.
    // It takes the caption field's current text.
    const int at = SelectedButton() + 1;
    m_bar.Insert(at, {edtCaption->text(), {}, {}, 0, 0});
    refreshList();
    SelectButton(at);
    m_view->refresh();
}

void TfrmEditorNavBar::DeleteButton()
{
    const int i = SelectedButton();
    if (i < 0)
        return;
    m_bar.Delete(i);
    refreshList();
    // Selects the button that moved into the deleted slot, or the new last one. An empty bar gives
    // -1, and the fields are cleared.
    SelectButton(std::min(i, m_bar.Count() - 1));
    m_view->refresh();
}

void TfrmEditorNavBar::MoveButton(int by)
{
    const int i = SelectedButton();
    // Moving the first button up or the last one down does nothing.
    if (i < 0 || i + by < 0 || i + by >= m_bar.Count())
        return;
    if (by < 0)
        m_bar.MoveUp(i);
    else
        m_bar.MoveDown(i);
    refreshList();
    // The selection follows the moved button to its new position.
    SelectButton(i + by);
    m_view->refresh();
}

void TfrmEditorNavBar::btnLinkClick()
{
    const int i = SelectedButton();
    if (i < 0)
        return;
    THyperlinkValues values;
    values.link = m_bar.Item(i).link;
    values.target = m_bar.Item(i).target;
    // The values are applied only when the Hyperlink dialog returns true.
    if (EditHyperlink(this, m_site, values, false))
        SetLink(values.link, values.target);
}

void TfrmEditorNavBar::btnStyleClick()
{
    // The chooser opens on the current style and look; cancelling, or accepting with no look
    // chosen, leaves the bar as it was.
    TfrmSelectNav chooser(this);
    chooser.LoadLibrary(m_libraryPath);
    chooser.Preselect(m_styleName, m_lookId);
    if (chooser.exec() != QDialog::Accepted)
        return;
    if (const TNavLook *look = chooser.ChosenLook())
        ApplyLook(*chooser.CurrentStyle(), *look);
}

void TfrmEditorNavBar::browsePicture(QLineEdit *field, bool mouseOver)
{
    const QString file
        = ChooseFile(this, QString(), kPictureFilter, field->text(), TRememberedFolder::Image);
    if (file.isEmpty())
        return;
    // The chosen picture may size the buttons: the controls are filled again, keeping the
    // button shown and the paths typed in the other fields.
    const int selected = SelectedButton();
    // fillControls refills all three path fields from the bar and selects the first button. These
    // saved texts, and the saved selection (with -1 turned into 0), are put back afterwards.
    const QString typedNormal = edtNormal->text();
    const QString typedOver = edtOver->text();
    const QString typedSound = edtSound->text();
    if (mouseOver)
        m_bar.SetMouseOverPicture(file);
    else
        m_bar.SetNormalPicture(file);
    fillControls();
    edtNormal->setText(mouseOver ? typedNormal : file);
    edtOver->setText(mouseOver ? file : typedOver);
    edtSound->setText(typedSound);
    SelectButton(std::max(0, selected));
}

void TfrmEditorNavBar::accept()
{
    // The fields as typed.
    if (edtNormal->text() != m_bar.NormalPicturePath())
        m_bar.SetNormalPicture(edtNormal->text());
    if (edtOver->text() != m_bar.MouseOverPicturePath())
        m_bar.SetMouseOverPicture(edtOver->text());
    m_bar.SetSoundPath(edtSound->text());
    QDialog::accept();
}
