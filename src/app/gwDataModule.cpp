/*
 * Holds the colour dialog's 16 custom colours as "ColorX=RRGGBB" entries, read from the config
 * when TGlobalData is made and written and saved when it is freed. PickColor copies the entries
 * into QColorDialog's custom slots before the dialog opens and reads them back afterwards.
 * Instance gives the last object made until that object is freed.
 */
#include "gwDataModule.h"

#include "gwConfig.h"

#include <QColorDialog>

namespace {
TGlobalData *g_instance = nullptr;

// "rrggbb" hexadecimal text of a custom colour entry <-> QColor.
QColor EntryColor(const QString &entry)
{
    // Takes the text after the first '='. For example, "ColorA=FF8000" gives "#FF8000".
    const QString hex = entry.section(QLatin1Char('='), 1);
    return QColor(QLatin1Char('#') + hex);
}

QString EntryText(int index, const QColor &c)
{
    // The letter comes from the index and the hex is upper case. For example, index 2 with
    // rgb(255, 128, 0) gives "ColorC=FF8000".
    return QStringLiteral("Color%1=%2")
        .arg(QChar(QLatin1Char('A').unicode() + index))
        .arg(QStringLiteral("%1%2%3")
                 .arg(c.red(), 2, 16, QLatin1Char('0'))
                 .arg(c.green(), 2, 16, QLatin1Char('0'))
                 .arg(c.blue(), 2, 16, QLatin1Char('0'))
                 .toUpper());
}
} // namespace

TGlobalData::TGlobalData(QObject *parent)
    : QObject(parent)
    , m_colors(ReadCustomColors(ConfigIni()))
{
    // Any list that is not exactly 16 entries long is replaced, which lets PickColor index up to
    // 15 without a check.
    if (m_colors.size() != 16)
        m_colors = DefaultCustomColors();
    g_instance = this;
}

TGlobalData::~TGlobalData()
{
    WriteCustomColors(ConfigIni(), m_colors);
    ConfigIni().Save();
    // Cleared only when this object is the one registered, so freeing an older object leaves a
    // newer one reachable.
    if (g_instance == this)
        g_instance = nullptr;
}

TGlobalData *TGlobalData::Instance()
{
    return g_instance;
}

bool TGlobalData::PickColor(TColor initial, TColor &chosen, QWidget *parent)
{
    for (int i = 0; i < 16 && i < m_colors.size(); ++i)
        QColorDialog::setCustomColor(i, EntryColor(m_colors[i]));
    // TColor keeps red in the low byte. For example, 0x0080FF gives red 255, green 128 and blue 0.
    const QColor start(int(initial & 0xff), int((initial >> 8) & 0xff), int((initial >> 16) & 0xff));
    QColorDialog dialog(start, parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The custom colours are stored even when the dialog is cancelled.
    for (int i = 0; i < 16; ++i)
        m_colors[i] = EntryText(i, QColorDialog::customColor(i));
    if (!ok)
        return false;
    const QColor c = dialog.currentColor();
    chosen = RGBColor(c.red(), c.green(), c.blue());
    return true;
}

QString TGlobalData::CustomColorsText() const
{
    return m_colors.join(QLatin1Char(','));
}
