/*
 * Builds the grid and guide border dialog over a TEditorSettings reference and writes back to it
 * only in accept(), so Cancel leaves the settings untouched. Colours travel as 32-bit values with
 * red in the low byte, green in the next and blue in bits 16 to 23. The colour box keeps each
 * value as item data and ends with a "More Colors .." entry that has none. accept() also fills the
 * result that result() returns, leaving showGrid itself to the caller.
 */
#include "wGridSettings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {
constexpr std::uint32_t kSilver = 12632256;

// Splits the value byte by byte, so 0x0000ff, listed as Red below, gives QColor(255, 0, 0); any
// fourth byte is ignored.
QColor ToQColor(std::uint32_t c)
{
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

// Inverse of ToQColor with alpha dropped, so QColor(255, 0, 0) comes back as 0x0000ff.
std::uint32_t FromQColor(const QColor &c)
{
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// The value goes in as uint item data, which findData in the constructor and currentData in
// accept() read back.
void AddColour(QComboBox *box, const QString &name, std::uint32_t value)
{
    QPixmap swatch(12, 12);
    swatch.fill(ToQColor(value));
    box->addItem(QIcon(swatch), name, QVariant::fromValue<uint>(value));
}
} // namespace

TfrmGridSettings::TfrmGridSettings(TEditorSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setWindowTitle(QStringLiteral("Settings"));
    m_displayGrid = new QCheckBox(QStringLiteral("Display Grid"), this);
    m_displayGrid->setChecked(settings.showGrid);
    m_size = new QSpinBox(this);
    // QSpinBox clamps setValue into this range, so a stored size of 3 shows as 5 and, if kept,
    // counts as a size change in accept().
    m_size->setRange(5, 99);
    m_size->setValue(settings.gridSize);
    m_colour = new QComboBox(this);
    AddColour(m_colour, QStringLiteral("Default Color"), kSilver);
    const std::pair<const char *, std::uint32_t> palette[] = {
        {"Black", 0x000000}, {"Gray", 0x808080}, {"Red", 0x0000ff}, {"Green", 0x008000},
        {"Blue", 0xff0000},  {"Teal", 0x808000}, {"Purple", 0x800080}};
    for (const auto &[name, value] : palette)
        AddColour(m_colour, QString::fromLatin1(name), value);
    // A saved colour that matches no listed value gets its own "Custom" entry, so a colour picked
    // earlier is still shown when the dialog reopens.
    int at = m_colour->findData(QVariant::fromValue<uint>(settings.gridColor));
    if (at < 0) {
        AddColour(m_colour, QStringLiteral("Custom"), settings.gridColor);
        at = m_colour->count() - 1;
    }
    m_colour->addItem(QStringLiteral("More Colors .."));
    m_colour->setCurrentIndex(at);
    // Only the last item, "More Colors ..", opens the colour dialog, and it starts from the stored
    // colour, not the one currently shown. Cancelling falls back to index 0, the default entry. A
    // valid pick is inserted at that index, pushing "More Colors .." down so it stays last; each
    // pick adds one more "Custom" item.
    connect(m_colour, &QComboBox::activated, this, [this](int index) {
        if (index != m_colour->count() - 1)
            return;
        const QColor c = QColorDialog::getColor(ToQColor(m_settings.gridColor), this);
        if (!c.isValid()) {
            m_colour->setCurrentIndex(0);
            return;
        }
        m_colour->insertItem(index, QStringLiteral("Custom"), QVariant::fromValue<uint>(FromQColor(c)));
        m_colour->setCurrentIndex(index);
    });
    m_snap = new QCheckBox(QStringLiteral("Snap to Grid"), this);
    m_snap->setChecked(settings.snapToGrid);
    m_displayGuide = new QCheckBox(QStringLiteral("Display Guide Border"), this);
    m_displayGuide->setChecked(settings.showGuide);
    m_guideWidth = new QLineEdit(QString::number(settings.guideWidth), this);
    m_guideHeight = new QLineEdit(QString::number(settings.guideHeight), this);

    auto *form = new QFormLayout(this);
    form->addRow(m_displayGrid);
    form->addRow(QStringLiteral("Grid Size: "), m_size);
    form->addRow(QStringLiteral("Color: "), m_colour);
    form->addRow(m_snap);
    form->addRow(m_displayGuide);
    auto *guide = new QHBoxLayout;
    guide->addWidget(m_guideWidth);
    guide->addWidget(new QLabel(QStringLiteral("x"), this));
    guide->addWidget(m_guideHeight);
    guide->addWidget(new QLabel(QStringLiteral("pixels"), this));
    form->addRow(QStringLiteral("Guide size: "), guide);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    connect(m_displayGrid, &QCheckBox::toggled, this, &TfrmGridSettings::updateEnabling);
    connect(m_displayGuide, &QCheckBox::toggled, this, &TfrmGridSettings::updateEnabling);
    updateEnabling();
}

// Snap to Grid stays enabled either way; size and colour follow Display Grid, the two guide fields
// follow Display Guide Border.
void TfrmGridSettings::updateEnabling()
{
    m_size->setEnabled(m_displayGrid->isChecked());
    m_colour->setEnabled(m_displayGrid->isChecked());
    m_guideWidth->setEnabled(m_displayGuide->isChecked());
    m_guideHeight->setEnabled(m_displayGuide->isChecked());
}

void TfrmGridSettings::accept()
{
    m_settings.snapToGrid = m_snap->isChecked();
    m_settings.showGuide = m_displayGuide->isChecked();
    // toInt fails on empty or non-numeric text, and the stored width or height is then kept.
    bool ok = false;
    if (const int w = m_guideWidth->text().toInt(&ok); ok)
        m_settings.guideWidth = w;
    if (const int h = m_guideHeight->text().toInt(&ok); ok)
        m_settings.guideHeight = h;
    // Only "More Colors .." carries no data; if it is current, the stored colour is kept.
    const QVariant data = m_colour->currentData();
    const std::uint32_t colour = data.isValid() ? data.toUInt() : m_settings.gridColor;
    // gridChanged is only ever set here, never cleared, so it stays false when neither size nor
    // colour differs from the stored values.
    if (m_size->value() != m_settings.gridSize || colour != m_settings.gridColor) {
        m_settings.gridSize = m_size->value();
        m_settings.gridColor = colour;
        m_result.gridChanged = true;
    }
    m_result.displayGrid = m_displayGrid->isChecked();
    QDialog::accept();
}
