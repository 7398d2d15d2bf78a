/*
 * Builds the Alignment and Size dialogs, each with two radio groups side by side (one per axis)
 * above OK and Cancel buttons wired to accept and reject. ChoiceBox gives every radio button its
 * position as its id, so checkedId() hands back the chosen index directly. Callers can preset the
 * dialog with setChoices before exec and read the choices afterwards. The Size groups also put a
 * line edit beside their last choice, and its text is returned unparsed.
 */
#include "wArrangeDialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A group box of radio buttons whose ids are their positions; the first is checked.
QGroupBox *ChoiceBox(const QString &title, const QStringList &captions, QButtonGroup *&group,
                     QWidget *parent, QLineEdit **edit = nullptr)
{
    // The button group is parented to the box, so it is deleted with the dialog. It reaches the
    // caller through the pointer reference, which is how m_horizontal and the other group members
    // get set.
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QGridLayout(box);
    group = new QButtonGroup(box);
    for (int k = 0; k < captions.size(); ++k) {
        auto *button = new QRadioButton(captions[k], box);
        group->addButton(button, k);
        layout->addWidget(button, k, 0);
        // Checking the first button means checkedId() starts at 0 (no change), never -1, because
        // the radio buttons in one group are exclusive.
        if (k == 0)
            button->setChecked(true);
    }
    if (edit) {
        *edit = new QLineEdit(box);
        (*edit)->setMaximumWidth(60);
        // The edit goes in column 1 of the last caption's row. With four captions that is row 3,
        // beside "&Width" or "&Height".
        layout->addWidget(*edit, int(captions.size()) - 1, 1);
    }
    return box;
}

QDialogButtonBox *OkCancel(QDialog *dialog)
{
    // Both dialogs share this button row. OK ends exec() with Accepted and Cancel with Rejected.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

TfrmAlign::TfrmAlign(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlign"));
    setWindowTitle(QStringLiteral("Alignment"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    // ChoiceBox assigns m_horizontal and m_vertical during these calls, so horizontal(),
    // vertical() and setChoices rely on the constructor having run.
    row->addWidget(ChoiceBox(QStringLiteral(" Horizontal  "),
                             {QStringLiteral("&No Change"), QStringLiteral("&Left Sides"),
                              QStringLiteral("&Centers"), QStringLiteral("&Right Sides"),
                              QStringLiteral("&Space Equally")},
                             m_horizontal, this));
    row->addWidget(ChoiceBox(QStringLiteral(" Vertical "),
                             {QStringLiteral("No Chan&ge"), QStringLiteral("&Tops"),
                              QStringLiteral("C&enters"), QStringLiteral("&Bottoms"),
                              QStringLiteral("Space E&qually")},
                             m_vertical, this));
    layout->addLayout(row);
    layout->addWidget(OkCancel(this));
}

int TfrmAlign::horizontal() const
{
    // The result is the button's position, from 0 for "No Change" to 4 for "Space Equally".
    return m_horizontal->checkedId();
}

int TfrmAlign::vertical() const
{
    return m_vertical->checkedId();
}

void TfrmAlign::setChoices(int horizontal, int vertical)
{
    // button() returns null for an id with no button, so an out-of-range value leaves the current
    // choice as it is.
    if (auto *b = m_horizontal->button(horizontal))
        b->setChecked(true);
    if (auto *b = m_vertical->button(vertical))
        b->setChecked(true);
}

TfrmSize::TfrmSize(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSize"));
    setWindowTitle(QStringLiteral("Size"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    // Passing &m_widthEdit makes ChoiceBox create the number field that widthText() and setChoices
    // use.
    row->addWidget(ChoiceBox(QStringLiteral(" Width  "),
                             {QStringLiteral("&No Change"), QStringLiteral("&Shrink to Smallest"),
                              QStringLiteral("&Grow to Largest"), QStringLiteral("&Width")},
                             m_width, this, &m_widthEdit));
    row->addWidget(ChoiceBox(QStringLiteral(" Height "),
                             {QStringLiteral("No Chan&ge"), QStringLiteral("Shrin&k to Smallest"),
                              QStringLiteral("Grow to &Largest"), QStringLiteral("&Height")},
                             m_height, this, &m_heightEdit));
    layout->addLayout(row);
    layout->addWidget(OkCancel(this));
}

int TfrmSize::widthChoice() const
{
    return m_width->checkedId();
}

int TfrmSize::heightChoice() const
{
    return m_height->checkedId();
}

QString TfrmSize::widthText() const
{
    // The raw text may be empty or not a number, so the caller has to convert and check it.
    return m_widthEdit->text();
}

QString TfrmSize::heightText() const
{
    return m_heightEdit->text();
}

void TfrmSize::setChoices(int width, int height, const QString &widthText,
                          const QString &heightText)
{
    if (auto *b = m_width->button(width))
        b->setChecked(true);
    if (auto *b = m_height->button(height))
        b->setChecked(true);
    // The texts are set whatever choice is checked, so a typed value survives switching away and
    // back.
    m_widthEdit->setText(widthText);
    m_heightEdit->setText(heightText);
}
