/*
 * Provides the small widgets and helpers the element and page dialogs share: a colour button with
 * a palette menu, a replaceable "More Colors" picker, a file chooser that remembers its folder in
 * the configuration, a font combo and a picture preview. The colour button keeps one TColor; every
 * menu route (none item, swatch, More Colors) ends in choose(), which stores the colour, repaints
 * the face and emits colourChosen. The colour picker and the file dialog each sit behind a
 * function-local std::function hook that stays empty until SetMoreColorPicker or SetFileChooser is
 * called; while it is empty, the stock Qt dialog is used.
 */
#include "wDialogKit.h"

#include "cwSwfHeader.h"
#include "gwConfig.h"
#include "gwFolders.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace {
// Holds the replacement colour picker, which is empty until SetMoreColorPicker sets it; a
// function-local static is created on first use.
TMoreColorPicker &MorePicker()
{
    static TMoreColorPicker picker;
    return picker;
}

// Holds the replacement file dialog, which is empty until SetFileChooser sets it.
TFileChooser &Chooser()
{
    static TFileChooser chooser;
    return chooser;
}
} // namespace

void SetMoreColorPicker(TMoreColorPicker picker)
{
    MorePicker() = std::move(picker);
}

// Asks the hook when one is set; otherwise a QColorDialog starting at initial, or at white when
// initial is none. chosen is written only when the dialog returns a valid colour, so a cancel
// leaves it untouched and returns false.
bool PickMoreColor(TColor initial, TColor &chosen, QWidget *parent)
{
    if (MorePicker())
        return MorePicker()(initial, chosen, parent);
    const QColor c = QColorDialog::getColor(QColorOf(initial, Qt::white), parent);
    if (!c.isValid())
        return false;
    chosen = ColourOf(c);
    return true;
}

// Unpacks TColor with red in the low byte, green in the next and blue in the third: for example
// 0x0080FF gives red 255, green 128, blue 0. kNoColor maps to none, which is an invalid QColor by
// default.
QColor QColorOf(TColor colour, const QColor &none)
{
    if (colour == kNoColor)
        return none;
    return QColor(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
}

TColor ColourOf(const QColor &colour)
{
    // An invalid QColor, such as the one from a cancelled dialog, becomes kNoColor; alpha is
    // dropped.
    return colour.isValid() ? RGBColor(colour.red(), colour.green(), colour.blue()) : kNoColor;
}

// ---- Colour button ---------------------------------------------------------------------------

const TColor TColorButton::kPalette[16] = {
    RGBColor(0, 0, 0),       RGBColor(128, 0, 0),   RGBColor(0, 128, 0),   RGBColor(128, 128, 0),
    RGBColor(0, 0, 128),     RGBColor(128, 0, 128), RGBColor(0, 128, 128), RGBColor(128, 128, 128),
    RGBColor(192, 192, 192), RGBColor(255, 0, 0),   RGBColor(0, 255, 0),   RGBColor(255, 255, 0),
    RGBColor(0, 0, 255),     RGBColor(255, 0, 255), RGBColor(0, 255, 255), RGBColor(255, 255, 255)};

TColorButton::TColorButton(const QString &noneCaption, const QString &moreCaption, QWidget *parent,
                           const QColor &noneShows)
    : QToolButton(parent)
    , m_noneShows(noneShows)
    , m_menu(new QMenu(this))
{
    // InstantPopup opens the menu on any click, because the button has no action of its own.
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    setMinimumWidth(56);
    if (!noneCaption.isEmpty()) {
        m_none = m_menu->addAction(noneCaption);
        m_none->setCheckable(true);
        // The none item is checkable only so the aboutToShow handler below can tick it while the
        // colour is none.
        connect(m_none, &QAction::triggered, this, [this] { choose(kNoColor); });
    }
    auto *grid = new QWidget(m_menu);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < 16; ++i) {
        auto *swatch = new QToolButton(grid);
        swatch->setFixedSize(18, 18);
        swatch->setAutoRaise(true);
        QPixmap pm(14, 14);
        pm.fill(QColorOf(kPalette[i]));
        swatch->setIcon(QIcon(pm));
        swatch->setObjectName(QStringLiteral("swatch%1").arg(i));
        const TColor c = kPalette[i];
        // A click inside the embedded grid does not close the menu by itself, so the swatch closes
        // it before choosing. c is captured by value so each swatch keeps its own palette entry.
        connect(swatch, &QToolButton::clicked, this, [this, c] {
            m_menu->close();
            choose(c);
        });
        // Two rows of eight: for example, swatch 9 goes to row 1, column 1.
        layout->addWidget(swatch, i / 8, i % 8);
    }
    auto *palette = new QWidgetAction(m_menu);
    palette->setDefaultWidget(grid);
    m_menu->addAction(palette);
    QAction *more = m_menu->addAction(moreCaption);
    connect(more, &QAction::triggered, this, [this] {
        // The picker opens at the colour on the face, so a none shown as a default colour starts
        // there. chosen starts at the current colour, and choose() runs only on OK.
        TColor chosen = m_colour;
        if (PickMoreColor(ColourOf(shownColour()), chosen, this))
            choose(chosen);
    });
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        if (m_none)
            m_none->setChecked(m_colour == kNoColor);
    });
    redraw();
}

void TColorButton::setColour(TColor colour)
{
    m_colour = colour;
    // Setting a colour drops any gradient or picture face, so the colour shows again.
    m_face = QPixmap();
    redraw();
}

void TColorButton::setFace(const QPixmap &face)
{
    m_face = face;
    redraw();
}

void TColorButton::setNoneShows(const QColor &shows)
{
    m_noneShows = shows;
    redraw();
}

QColor TColorButton::shownColour() const
{
    if (m_colour != kNoColor)
        return QColorOf(m_colour);
    // While the colour is none, the face colour is shown if one is set, else white.
    return m_noneShows.isValid() ? m_noneShows : QColor(Qt::white);
}

// Both setColour and the signal run for every menu pick, even when the colour is unchanged.
void TColorButton::choose(TColor colour)
{
    setColour(colour);
    emit colourChosen(colour);
}

void TColorButton::redraw()
{
    QPixmap pm(36, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The box is one pixel smaller than the 36x14 pixmap because a 1-pixel drawRect covers width+1
    // by height+1 pixels; the grey outline therefore stays inside.
    const QRect box(0, 0, 35, 13);
    // A face picture wins over the colour. A none with no shown colour gets a white box crossed
    // corner to corner. Otherwise the box is filled with the shown colour.
    if (!m_face.isNull()) {
        p.drawPixmap(box, m_face);
    } else if (m_colour == kNoColor && !m_noneShows.isValid()) {
        p.fillRect(box, Qt::white);
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.bottomLeft(), box.topRight());
    } else {
        p.fillRect(box, m_colour == kNoColor ? m_noneShows : QColorOf(m_colour));
    }
    p.setPen(Qt::gray);
    p.drawRect(box);
    p.end();
    setIconSize(pm.size());
    setIcon(QIcon(pm));
}

// ---- File chooser ----------------------------------------------------------------------------

void SetFileChooser(TFileChooser chooser)
{
    Chooser() = std::move(chooser);
}

QString RememberedFolder(TRememberedFolder folder)
{
    switch (folder) {
    case TRememberedFolder::Image:
        return Config().ImagePath;
    case TRememberedFolder::Sound:
        return Config().SoundPath;
    case TRememberedFolder::Flash:
        return Config().FlashPath;
    case TRememberedFolder::None:
        break;
    }
    return QString();
}

QString ChooseFile(QWidget *parent, const QString &caption, const QString &filter,
                   const QString &current, TRememberedFolder folder)
{
    QString start = current;
    // The start is current only when its folder exists. An empty current, or one in a folder that
    // no longer exists, falls back to the remembered folder, which is empty for None.
    if (start.isEmpty() || !QFileInfo(start).absoluteDir().exists())
        start = RememberedFolder(folder);
    // The hook takes no parent; the stock dialog is parented so it stays modal over the caller.
    const QString file = Chooser() ? Chooser()(caption, filter, start)
                                   : QFileDialog::getOpenFileName(parent, caption, start, filter);
    // A cancel returns empty and leaves the remembered folders as they were.
    if (file.isEmpty())
        return QString();
    // Only the chosen file's folder is stored, under the key matching folder; None stores nothing.
    const QString dir = QFileInfo(file).absolutePath();
    switch (folder) {
    case TRememberedFolder::Image:
        Config().ImagePath = dir;
        break;
    case TRememberedFolder::Sound:
        Config().SoundPath = dir;
        break;
    case TRememberedFolder::Flash:
        Config().FlashPath = dir;
        break;
    case TRememberedFolder::None:
        break;
    }
    return file;
}

// ---- Font combo, picture preview -------------------------------------------------------------

TFontCombo::TFontCombo(QWidget *parent)
    : QFontComboBox(parent)
{
    // Editable, so a font name that is not installed can still be shown and typed.
    setEditable(true);
}

void TFontCombo::setFontName(const QString &name)
{
    setCurrentText(name);
}

TImagePreview::TImagePreview(QWidget *parent)
    : QLabel(parent)
{
    setMinimumSize(96, 72);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    clearPicture();
}

bool TImagePreview::showFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // QImageReader::size reads only the header, so oversized pictures are rejected before
    // decoding.
    const QSize size = reader.size();
    // Pictures too large to be sensible are not decoded for a preview.
    if (!size.isValid() || size.width() > 8192 || size.height() > 8192) {
        clearPicture();
        return false;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        clearPicture();
        return false;
    }
    // The target is the label's size (at least its 96x72 minimum) less 4 pixels each way for the
    // frame, bounded by the picture's own size so small pictures are never enlarged. For example,
    // a 1000x500 picture in a 200x150 label is scaled to 196x146 with the aspect kept, giving
    // 196x98.
    setPixmap(QPixmap::fromImage(
        image.scaled(size.boundedTo(minimumSize().expandedTo(this->size()) - QSize(4, 4)),
                     Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void TImagePreview::clearPicture()
{
    setPixmap(QPixmap());
    setText(QStringLiteral("(none)"));
}

// ---- Choosers' helpers -----------------------------------------------------------------------

bool FlashFrameSize(const QString &path, int &width, int &height)
{
    TSwfHeader header;
    // width and height are left untouched when the header cannot be read.
    if (!ReadSwfHeader(path, header))
        return false;
    width = header.width;
    height = header.height;
    return true;
}

QString RuleImageFolder()
{
    return ResourceFolder() + QStringLiteral("bar");
}

QString PlugInFilter(int embedType)
{
    switch (embedType) {
    case 1:
        // Sound plug-ins reuse the page dialogs' sound filter.
        return kSoundFilter;
    case 2:
        return QStringLiteral("Windows Media Files(*.avi *.asf *.asx *.wmv *.wmx);;All Files(*)");
    case 3:
        return QStringLiteral("Real Media Files(*.ra *.rm *.ram);;All Files(*)");
    case 4:
        return QStringLiteral("QuickTime Files(*.mov *.qt);;All Files(*)");
    default:
        return QStringLiteral("All Files(*)");
    }
}
