/*
 * Provides the element editors' shared services and the colour drop-down button. EditorServices
 * returns one process-wide set of replaceable functions, built on first use from Qt's file and
 * colour dialogs and an external sound player. ChooseEditorFiles wraps the file chooser and
 * remembers the folder. TColorDropButton offers a menu with an optional default colour, a palette
 * grid and the full colour dialog, and draws the current colour as its icon.
 */
#include "wEditorSupport.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QWidgetAction>

namespace {

// "Description|*.a;*.b|..." -> "Description (*.a *.b);;..."; "*.*" becomes "*".
QString QtFilter(const QString &pairs)
{
    // Parts alternate caption and patterns; the loop stops before an unpaired trailing caption.
    // Example: "Wave Sounds (*.wav)|*.wav|All Files(*.*)|*.*" gives "Wave Sounds (*.wav);;All
    // Files (*)".
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (int n = 0; n + 1 < parts.size(); n += 2) {
        QString patterns = parts.at(n + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        QString caption = parts.at(n);
        const qsizetype open = caption.indexOf(QLatin1Char('('));
        // The caption's own bracketed list is dropped so the patterns are not shown twice. A
        // caption that starts with '(' is kept whole.
        if (open > 0)
            caption = caption.left(open).trimmed();
        filters << caption + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QLatin1String(";;"));
}

TEditorServices MakeDefaults()
{
    TEditorServices s;
    s.chooseFiles = [](QWidget *parent, const QString &filter, const QString &start,
                       bool multiple) -> QStringList {
        const QString qtFilter = QtFilter(filter);
        // A single choice comes back as a one-item list, or empty when cancelled, so callers treat
        // both modes alike.
        if (multiple)
            return QFileDialog::getOpenFileNames(parent, QString(), start, qtFilter);
        const QString file = QFileDialog::getOpenFileName(parent, QString(), start, qtFilter);
        return file.isEmpty() ? QStringList() : QStringList {file};
    };
    s.pickColor = [](QWidget *parent, TColor initial, TColor &chosen) {
        // No colour opens the dialog at white. TColor keeps red in the low byte, green in the next
        // and blue above, so 0x0000FF is pure red.
        const QColor start = initial == kNoColor
            ? QColor(Qt::white)
            : QColor(initial & 0xff, (initial >> 8) & 0xff, (initial >> 16) & 0xff);
        const QColor c = QColorDialog::getColor(start, parent);
        // An invalid colour means the dialog was cancelled; chosen is left untouched.
        if (!c.isValid())
            return false;
        chosen = RGBColor(c.red(), c.green(), c.blue());
        return true;
    };
    s.playSound = [](const QString &file) {
        // A desktop player when one is installed; silence otherwise. The path goes as an
        // absolute path of an existing file, so that a stored name can never read as an option.
        const QFileInfo info(file);
        if (info.isFile())
            QProcess::startDetached(QStringLiteral("paplay"), {info.absoluteFilePath()});
    };
    return s;
}

QColor ToQColor(TColor c)
{
    // Same byte order as pickColor's conversion.
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

// Forty colours, laid out eight per row, give five rows of swatches.
const TColor kPalette[] = {
    RGBColor(0, 0, 0),       RGBColor(153, 51, 0),    RGBColor(51, 51, 0),
    RGBColor(0, 51, 0),      RGBColor(0, 51, 102),    RGBColor(0, 0, 128),
    RGBColor(51, 51, 153),   RGBColor(51, 51, 51),    RGBColor(128, 0, 0),
    RGBColor(255, 102, 0),   RGBColor(128, 128, 0),   RGBColor(0, 128, 0),
    RGBColor(0, 128, 128),   RGBColor(0, 0, 255),     RGBColor(102, 102, 153),
    RGBColor(128, 128, 128), RGBColor(255, 0, 0),     RGBColor(255, 153, 0),
    RGBColor(153, 204, 0),   RGBColor(51, 153, 102),  RGBColor(51, 204, 204),
    RGBColor(51, 102, 255),  RGBColor(128, 0, 128),   RGBColor(153, 153, 153),
    RGBColor(255, 0, 255),   RGBColor(255, 204, 0),   RGBColor(255, 255, 0),
    RGBColor(0, 255, 0),     RGBColor(0, 255, 255),   RGBColor(0, 204, 255),
    RGBColor(153, 51, 102),  RGBColor(192, 192, 192), RGBColor(255, 153, 204),
    RGBColor(255, 204, 153), RGBColor(255, 255, 153), RGBColor(204, 255, 204),
    RGBColor(204, 255, 255), RGBColor(153, 204, 255), RGBColor(204, 153, 255),
    RGBColor(255, 255, 255),
};

} // namespace

TEditorServices &EditorServices()
{
    // Built once, on the first call. Members replaced through the returned reference hold for
    // every later call.
    static TEditorServices services = MakeDefaults();
    return services;
}

QStringList ChooseEditorFiles(QWidget *parent, const QString &filter, QString &folder,
                              bool multiple)
{
    const QStringList files = EditorServices().chooseFiles(parent, filter, folder, multiple);
    if (!files.isEmpty())
        folder = QFileInfo(files.first()).absolutePath();
    return files;
}

QString EditorPictureFilter()
{
    return QStringLiteral(
        "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.ico)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.ico|"
        "CompuServe GIF Image (*.gif)|*.gif|Portable Network Graphics (*.png)|*.png|"
        "JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|"
        "Icons (*.ico)|*.ico|All Files(*.*)|*.*");
}

TColorDropButton::TColorDropButton(bool offerDefault, TColor noColour, QWidget *parent)
    : QToolButton(parent)
    , m_noColour(noColour)
{
    // InstantPopup opens the menu on any click on the button.
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(40, 14));
    auto *menu = new QMenu(this);
    if (offerDefault)
        menu->addAction(QStringLiteral("Default Color"), this, [this] { choose(kNoColor); });
    auto *grid = new QWidget(menu);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    int n = 0;
    for (TColor c : kPalette) {
        auto *swatch = new QToolButton(grid);
        swatch->setAutoRaise(true);
        swatch->setFixedSize(18, 18);
        swatch->setStyleSheet(
            QStringLiteral("background:%1; border:1px solid #808080;").arg(ToQColor(c).name()));
        swatch->setToolTip(ColorToHtml(c));
        // A click on a widget inside the menu triggers no menu action, so the menu is closed by
        // hand before choosing.
        connect(swatch, &QToolButton::clicked, this, [this, c, menu] {
            menu->close();
            choose(c);
        });
        layout->addWidget(swatch, n / 8, n % 8);
        ++n;
    }
    auto *palette = new QWidgetAction(menu);
    palette->setDefaultWidget(grid);
    menu->addAction(palette);
    menu->addSeparator();
    menu->addAction(QStringLiteral("More Colors .."), this, [this] {
        // chosen starts as the current colour, and a cancelled dialog leaves the button unchanged.
        // The dialog opens at the colour the button shows.
        TColor chosen = m_colour;
        const TColor start = m_colour == kNoColor ? m_noColour : m_colour;
        if (EditorServices().pickColor(this, start, chosen))
            choose(chosen);
    });
    setMenu(menu);
    redraw();
}

void TColorDropButton::setColour(TColor colour)
{
    // setColour only redraws, while choose also emits colourChosen, so filling the button from
    // loaded data raises no signal.
    m_colour = colour;
    redraw();
}

void TColorDropButton::choose(TColor colour)
{
    setColour(colour);
    emit colourChosen(colour);
}

void TColorDropButton::redraw()
{
    QPixmap pixmap(iconSize());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // No colour shows noColour; when that is also kNoColor, only the frame is drawn.
    const TColor shown = m_colour == kNoColor ? m_noColour : m_colour;
    if (shown != kNoColor)
        p.fillRect(pixmap.rect(), ToQColor(shown));
    p.setPen(Qt::gray);
    // The frame is shrunk by one pixel so that its right and bottom edges fall inside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    p.end();
    setIcon(QIcon(pixmap));
}
