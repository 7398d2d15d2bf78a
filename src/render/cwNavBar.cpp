/*
 * Holds a navigation bar's buttons and settings, reads and writes them as element attributes, and
 * draws each button as a picture with a centred caption. Button pictures come through loadQuietly,
 * which keeps one small cache for the whole program, keyed by path and checked against the file's
 * stat facts. DrawButton paints one button onto any painter. ButtonBitmap paints it onto a clear
 * bitmap and flattens it on KeyColour(), and RenderGifsAt writes a normal and a mouse-over GIF per
 * button from those bitmaps. The button size follows the normal picture once one is loaded, so the
 * picture should be set before anything measures or draws.
 */
#include "cwNavBar.h"

#include "dwNumberedAttrs.h"
#include "gwErrors.h"
#include "gwFonts.h"
#include "gwGifWriter.h"
#include "gwPictureIO.h"
#include "gwPictureLimits.h"

#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include <sys/stat.h>

namespace {

// A site's bars share a few button pictures: each is read once while it stays the same file
// (device, inode, size and modification time), not once for every bar.
struct TButtonPicture
{
    // Device, inode, size, then modification seconds and nanoseconds; a change in any one of them
    // makes the cached picture stale.
    qint64 facts[5] = {};
    QImage image;
    bool isGif = false;
};

// Fails for a path that cannot be stat'ed or is not a regular file; such a picture is still loaded
// but never cached.
bool fileFacts(const QString &path, qint64 (&facts)[5])
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    facts[0] = qint64(st.st_dev);
    facts[1] = qint64(st.st_ino);
    facts[2] = qint64(st.st_size);
    facts[3] = qint64(st.st_mtim.tv_sec);
    facts[4] = qint64(st.st_mtim.tv_nsec);
    return true;
}

// Gives a null image for an empty, missing or unloadable path; isGif is reset first, so every
// failure leaves it false.
QImage loadQuietly(const QString &path, bool &isGif)
{
    isGif = false;
    if (path.isEmpty() || !FileExists(path))
        return {};
    // Function-local statics: one cache for every bar in the program, with the lookup and the
    // insert both under this mutex.
    static QMutex mutex;
    static QHash<QString, TButtonPicture> known;
    static qsizetype heldBytes = 0; // guarded by mutex
    TButtonPicture picture;
    const bool identified = fileFacts(path, picture.facts);
    // Only a file whose facts were read can be matched; a hit returns the stored image and GIF
    // flag without reading the file again.
    if (identified) {
        QMutexLocker lock(&mutex);
        const auto found = known.constFind(path);
        if (found != known.constEnd()
            && std::equal(std::begin(found->facts), std::end(found->facts),
                          std::begin(picture.facts))) {
            isGif = found->isGif;
            return found->image;
        }
    }
    // Loaded outside the lock, so other bars can look up meanwhile; an EQuillError gives a null
    // image, which is not cached.
    try {
        picture.image = LoadPicture(path);
        picture.isGif = IsGifPicture(path);
    } catch (const EQuillError &) {
        return {};
    }
    // A few small pictures are shared by many bars; large or many are not worth holding for
    // the life of the program.
    constexpr qsizetype kMaxHeld = 32 << 20, kMaxOne = 4 << 20;
    const qsizetype size = picture.image.sizeInBytes();
    // A picture over 4 MiB is returned but not held.
    if (identified && size <= kMaxOne) {
        QMutexLocker lock(&mutex);
        // Rather than dropping one entry, the whole cache is emptied when it already holds 64
        // pictures or the new one would pass 32 MiB: with 30 MiB held, a 3 MiB picture clears
        // everything before it goes in.
        if (known.size() >= 64 || heldBytes + size > kMaxHeld) {
            known.clear();
            heldBytes = 0;
        }
        known.insert(path, picture);
        heldBytes += size;
    }
    isGif = picture.isGif;
    return picture.image;
}

// A picture with transparency drawn stretched with its transparent pixels left out: what is
// at least half opaque is drawn opaque, the rest not at all, so no key colour bleeds in.
QImage withHardEdges(const QImage &picture)
{
    // A picture without an alpha channel is drawn as it is.
    if (!picture.hasAlphaChannel())
        return picture;
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = qAlpha(row[x]) >= 128 ? (row[x] | 0xff000000u) : 0u;
    }
    return out;
}

} // namespace

void TNavBar::MoveUp(int index)
{
    // Swaps with the previous button; index 0 or an index out of range does nothing.
    if (index > 0 && index < Count())
        m_buttons.swapItemsAt(index, index - 1);
}

void TNavBar::MoveDown(int index)
{
    // Swaps with the next button; the last index or an index out of range does nothing.
    if (index >= 0 && index < Count() - 1)
        m_buttons.swapItemsAt(index, index + 1);
}

double ContrastRatio(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            // Each channel is linearised before weighting: white against black gives (1 + 0.05) /
            // (0 + 0.05) = 21, and a colour against itself gives 1.
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TNavBar::CaptionBackground() const
{
    if (m_normal.isNull())
        return {};
    // The centre pixel is composited over white: pure black at alpha 0.5 gives mid grey, and at
    // alpha 0 it gives white.
    const QColor pixel = m_normal.pixelColor(m_normal.width() / 2, m_normal.height() / 2);
    const double alpha = pixel.alphaF();
    return QColor::fromRgbF(pixel.redF() * alpha + 1 - alpha, pixel.greenF() * alpha + 1 - alpha,
                            pixel.blueF() * alpha + 1 - alpha);
}

void TNavBar::MakeCaptionReadable()
{
    const QColor background = CaptionBackground();
    if (!background.isValid())
        return;
    const QRgb under = background.rgb();
    // A caption colour already at 4.5:1 or better is left alone.
    if (ContrastRatio(ColorRefToRgb(m_fontColor), under) >= 4.5)
        return;
    // A tie goes to black.
    const bool white
        = ContrastRatio(qRgb(255, 255, 255), under) > ContrastRatio(qRgb(0, 0, 0), under);
    m_fontColor = white ? RGBColor(255, 255, 255) : RGBColor(0, 0, 0);
}

int TNavBar::ButtonWidth() const
{
    // The stored width counts only while no normal picture is loaded; once one is, its width wins
    // whatever was set.
    return m_normal.isNull() ? m_buttonWidth : m_normal.width();
}

int TNavBar::ButtonHeight() const
{
    return m_normal.isNull() ? m_buttonHeight : m_normal.height();
}

QSize TNavBar::BarSize() const
{
    // Sizes from a project may be anything: no overflow, however large.
    const auto clamped
        = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    // Spacing follows every button, the last included: three buttons 40 high with spacing 5 give
    // 135. The products are computed in long long and clamped to int.
    if (m_vertical)
        return QSize(ButtonWidth(), clamped((ButtonHeight() + (long long)m_spacing) * Count()));
    return QSize(clamped((ButtonWidth() + (long long)m_spacing) * Count()), ButtonHeight());
}

void TNavBar::SetFont(const QString &name, int points, TColor colour, int style)
{
    m_fontName = name;
    m_fontSize = points;
    m_fontColor = colour;
    m_fontStyle = style;
}

void TNavBar::SetMargins(int horizontal, int vertical)
{
    m_horMargin = horizontal;
    m_verMargin = vertical;
}

void TNavBar::SetNormalPicture(const QString &path)
{
    // The path is kept even when loading fails, so it is saved back unchanged.
    m_normal = QImage();
    m_normalPath = path;
    m_normal = loadQuietly(path, m_normalIsGif);
}

void TNavBar::SetMouseOverPicture(const QString &path)
{
    m_mouseOver = QImage();
    m_mouseOverPath = path;
    // A missing mouse-over file falls back to the normal picture while m_mouseOverPath keeps the
    // given path; a file that exists but fails to load leaves the picture null.
    if (FileExists(path))
        m_mouseOver = loadQuietly(path, m_mouseOverIsGif);
    else if (FileExists(m_normalPath))
        m_mouseOver = loadQuietly(m_normalPath, m_mouseOverIsGif);
}

// Order matters: navwidth and navheight are read before the normal picture, which then overrides
// them, and the mouse-over picture comes after the normal one because its fallback reads
// m_normalPath.
void TNavBar::LoadFromAttrs(TElementAttrs e)
{
    m_buttonWidth = e.Number("navwidth");
    m_buttonHeight = e.Number("navheight");
    m_spacing = e.Number("navspace");
    m_vertical = e.Number("navstyle") != 0;
    m_horMargin = e.Number("hormargin");
    m_verMargin = e.Number("vermargin");
    SetFont(e.Text("fontname"), e.Number("fontsize"), TColor(e.Number("fontcolor")),
            e.Number("fontstyle"));
    m_activeColor = TColor(e.Number("activecolor"));
    SetNormalPicture(e.Text("normalimage"));
    SetMouseOverPicture(e.Text("mouseoverimage"));
    m_soundPath = e.Text("mouseoversound");
    // Existing buttons are dropped; each new one starts with its current state equal to its stored
    // state.
    Clear();
    const TNumberedAttrs buttons(e.Node(), "navcount",
                                 {"navtext", "navurl", "navtarget", "navstate"});
    for (int i = 0; i < buttons.Count(); ++i) {
        TNavBarRecord r;
        r.caption = buttons.Text(0, i);
        r.link = buttons.Text(1, i);
        r.target = buttons.Text(2, i);
        r.state = buttons.Number(3, i);
        r.currentState = r.state;
        Add(r);
    }
}

void TNavBar::SaveToAttrs(TElementAttrs e) const
{
    // width and height cover the whole bar including trailing spacing; navwidth and navheight
    // store the effective button size, which is the picture's size once one is loaded.
    const QSize size = BarSize();
    e.SetNumber("width", size.width());
    e.SetNumber("height", size.height());
    e.SetText("fontname", m_fontName);
    e.SetNumber("fontsize", m_fontSize);
    e.SetNumber("fontcolor", m_fontColor);
    e.SetNumber("fontstyle", m_fontStyle);
    e.SetNumber("activecolor", m_activeColor);
    e.SetNumber("navspace", m_spacing);
    e.SetNumber("navstyle", m_vertical ? 1 : 0);
    e.SetNumber("hormargin", m_horMargin);
    e.SetNumber("vermargin", m_verMargin);
    e.SetNumber("navwidth", ButtonWidth());
    e.SetNumber("navheight", ButtonHeight());
    e.SetText("normalimage", m_normalPath);
    e.SetText("mouseoverimage", m_mouseOverPath);
    e.SetText("mouseoversound", m_soundPath);
    e.SetNumber("navcount", Count());
    // Each button's keys take its index as suffix: button 2 writes navtext2, navurl2, navtarget2
    // and navstate2.
    for (int i = 0; i < Count(); ++i) {
        const QByteArray n = QByteArray::number(i);
        const TNavBarRecord &r = m_buttons[i];
        e.SetText("navtext" + n, r.caption);
        e.SetText("navurl" + n, r.link);
        e.SetText("navtarget" + n, r.target);
        e.SetNumber("navstate" + n, r.state);
    }
}

void TNavBar::DrawButton(QPainter &canvas, int x, int look, int index, int y) const
{
    if (index < 0 || index >= Count())
        return;
    if (look == -1)
        look = m_buttons[index].currentState;
    const QRect rect(x, y, ButtonWidth(), ButtonHeight());
    // Any look other than 0 uses the mouse-over picture and, below, the active colour when one is
    // set.
    const QImage &picture = look == 0 ? m_normal : m_mouseOver;
    const bool isGif = look == 0 ? m_normalIsGif : m_mouseOverIsGif;
    // GIF pictures are stretched as they are; other pictures lose their soft edges first.
    if (!picture.isNull())
        canvas.drawImage(rect, isGif ? picture : withHardEdges(picture));

    // Captions are drawn without anti-aliasing: the bitmap's key colour becomes transparent,
    // and blended edges would leave a coloured fringe around the letters.
    QFont font = MakeFont(m_fontName, m_fontSize, m_fontStyle);
    font.setStyleStrategy(QFont::NoAntialias);
    const TColor colour = (look != 0 && m_activeColor != kNoColor) ? m_activeColor : m_fontColor;
    const QString caption = m_buttons[index].caption;
    const QFontMetrics fm(font);
    // Centred on the advance and the font height, with the margins not used; a caption wider than
    // the button gets a negative offset and spills out on both sides.
    const int left = x + (rect.width() - fm.horizontalAdvance(caption)) / 2;
    const int top = y + (rect.height() - fm.height()) / 2;
    // The painter's font and pen are restored for whoever draws next.
    canvas.save();
    canvas.setFont(font);
    canvas.setPen(QColor(ColorRefToRgb(colour)));
    canvas.drawText(left, top + fm.ascent(), caption);
    canvas.restore();
}

QRgb TNavBar::KeyColour() const
{
    // The key is magenta unless a caption colour is magenta itself; then white is used, so that
    // caption is not turned transparent.
    const bool magenta = m_fontColor == 0xFF00FF || m_activeColor == 0xFF00FF;
    return magenta ? qRgb(255, 255, 255) : qRgb(255, 0, 255);
}

QImage TNavBar::ButtonBitmap(int index, int look) const
{
    // The size is checked before allocating; a width or height below 1 still gives a bitmap of at
    // least 1 x 1.
    CheckPictureSize(ButtonWidth(), ButtonHeight());
    QImage bitmap(std::max(1, ButtonWidth()), std::max(1, ButtonHeight()),
                  QImage::Format_ARGB32_Premultiplied);
    // A null image here means the allocation failed.
    if (bitmap.isNull())
        throw EQuillError(QStringLiteral("Not enough memory for a picture of %1 x %2 pixels.")
                              .arg(ButtonWidth())
                              .arg(ButtonHeight()));
    // Drawn on a clear bitmap: what stays clear becomes the key colour, and a drawn pixel of
    // the key colour is moved off it.
    bitmap.fill(Qt::transparent);
    QPainter p(&bitmap);
    DrawButton(p, 0, look, index, 0);
    p.end();
    return FlattenOnKey(bitmap, KeyColour());
}

QString TNavBar::RenderGifs(const QString &folder) const
{
    // Every button has the same size: a bar too large to draw fails before any file is written.
    CheckPictureSize(ButtonWidth(), ButtonHeight());
    // The size is checked before any name is generated.
    const QString base = GenerateName(folder, QStringLiteral("Nav"), QString());
    RenderGifsAt(base);
    return base;
}

void TNavBar::RenderGifsAt(const QString &base) const
{
    // Checked again because this can be called directly, without RenderGifs.
    CheckPictureSize(ButtonWidth(), ButtonHeight());
    TGifOptions options;
    options.key = KeyColour();
    for (int i = 0; i < Count(); ++i) {
        // Button 0 writes base0i.gif and base0a.gif; a throw from ButtonBitmap midway leaves the
        // earlier files in place.
        SaveGif(ButtonBitmap(i, 0), base + QString::number(i) + QStringLiteral("i.gif"), options);
        SaveGif(ButtonBitmap(i, 1), base + QString::number(i) + QStringLiteral("a.gif"), options);
    }
}
