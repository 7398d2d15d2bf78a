/*
 * Runs the "Fill Effects" dialog, with a gradient tab and a picture tab. All fill state lives in
 * the TFillEffectRules member. Each widget signal updates the rules, and showRules then redraws
 * every widget from them. EditFillDetached copies a TFillChoice in and back out. EditFillAttached
 * loads the rules from an element and calls Apply only when the dialog is accepted. Run swaps exec
 * for a test answer when one is set, and FillFacePixmap paints a preview of a fill.
 */
#include "wFillEffect.h"

#include "cwGradientFill.h"
#include "gwMessages.h"
#include "wDialogKit.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// When set, Run calls this instead of showing the dialog. It may change the dialog, and returning
// false counts as a cancel.
std::function<bool(TfrmFillShape &)> g_answer;

QRgb Rgb(TColor c)
{
    // TColor keeps red in the low byte. For example 0x000080FF becomes qRgb(255, 128, 0).
    return qRgb(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

bool Run(TfrmFillShape &dialog)
{
    if (g_answer) {
        if (!g_answer(dialog))
            return false;
        // accept() applies the same checks as the OK button. If they refuse, the result stays
        // Rejected and Run returns false.
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

void SetFillEffectAnswer(std::function<bool(TfrmFillShape &)> answer)
{
    g_answer = std::move(answer);
}

QPixmap FillFacePixmap(int style, TColor from, TColor to, const QString &picture, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // Style -1 stretches the picture over the whole pixmap, and an unreadable picture leaves it
    // white. Style 0 or another negative style stays plain white. A positive style draws a
    // gradient, with white and grey in place of kNoColor.
    if (style == -1) {
        const QImage image(picture);
        if (!image.isNull())
            p.drawImage(pm.rect(), image);
    } else if (style > 0) {
        GradientFill(p, style, Rgb(from == kNoColor ? RGBColor(255, 255, 255) : from), pm.rect(),
                     Rgb(to == kNoColor ? RGBColor(128, 128, 128) : to));
    }
    return pm;
}

bool EditFillDetached(QWidget *parent, TFillChoice &choice)
{
    TfrmFillShape dialog(parent);
    TFillEffectRules &r = dialog.rules();
    r.SetFromColor(choice.from);
    // The second colour is set only when it has one, the style only when it is nonzero, and the
    // picture settings only for a picture fill. Everything else keeps the rules' defaults.
    if (choice.to != kNoColor)
        r.SetToColor(choice.to);
    if (choice.style != 0)
        r.SetFillStyle(choice.style);
    if (choice.style == -1) {
        r.SetPicture(choice.picture);
        r.SetStretched(choice.stretched);
    }
    dialog.showRules();
    if (!Run(dialog))
        return false;
    // On acceptance all five fields are written back, including those of the page not in use.
    choice.style = r.FillStyleResult();
    choice.from = r.FromColor();
    choice.to = r.ToColor();
    choice.picture = r.Picture();
    choice.stretched = r.Stretched();
    return true;
}

bool EditFillAttached(QWidget *parent, TXMLWebComponent &element)
{
    TfrmFillShape dialog(parent);
    dialog.rules().LoadFill(element);
    dialog.showRules();
    if (!Run(dialog))
        return false;
    dialog.rules().Apply();
    return true;
}

// ---- Window ----------------------------------------------------------------------------------

TfrmFillShape::TfrmFillShape(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Fill Effects"));
    setObjectName(QStringLiteral("frmFillShape"));
    m_pages = new QTabWidget(this);
    // Gradient
    auto *gradient = new QWidget;
    auto *gl = new QVBoxLayout(gradient);
    auto *colours = new QFormLayout;
    m_colour1 = new TColorButton(QString(), QStringLiteral("More Colors .."), gradient);
    m_colour2 = new TColorButton(QString(), QStringLiteral("More Colors .."), gradient);
    colours->addRow(QStringLiteral("Color One: "), m_colour1);
    colours->addRow(QStringLiteral("Color Two: "), m_colour2);
    gl->addLayout(colours);
    auto *groupRow = new QHBoxLayout;
    m_groups = new QButtonGroup(this);
    m_groups->setExclusive(true);
    // Buttons labelled 1 to 5 get ids 0 to 4. These ids are the group numbers passed to
    // ChooseGroup.
    for (int g = 0; g < 5; ++g) {
        auto *b = new QPushButton(QString::number(g + 1), gradient);
        b->setCheckable(true);
        b->setObjectName(QStringLiteral("btnGroup%1").arg(g + 1));
        m_groups->addButton(b, g);
        groupRow->addWidget(b);
    }
    gl->addLayout(groupRow);
    auto *grid = new QGridLayout;
    for (int v = 0; v < 4; ++v) {
        m_samples[v] = new TGradientSample(gradient);
        // Samples go two per row. v = 0, 1, 2, 3 land at (0,0), (0,1), (1,0) and (1,1).
        grid->addWidget(m_samples[v], v / 2, v % 2);
        connect(m_samples[v], &TGradientSample::clicked, this, [this, v] {
            m_rules.ChooseVariant(v);
            showRules();
        });
    }
    gl->addLayout(grid);
    m_pages->addTab(gradient, QStringLiteral(" Gradient "));
    // Picture
    auto *picture = new QWidget;
    auto *pl = new QVBoxLayout(picture);
    auto *row = new QHBoxLayout;
    m_picture = new QLineEdit(picture);
    m_picture->setReadOnly(true);
    auto *browse = new QPushButton(QStringLiteral("Browse.."), picture);
    row->addWidget(m_picture, 1);
    row->addWidget(browse);
    auto *pictureForm = new QFormLayout;
    pictureForm->addRow(QStringLiteral("Picture: "), row);
    pl->addLayout(pictureForm);
    auto *display = new QGroupBox(QStringLiteral(" Display "), picture);
    auto *dl = new QVBoxLayout(display);
    m_tiled = new QRadioButton(QStringLiteral("Tiled"), display);
    m_stretched = new QRadioButton(QStringLiteral("Stretched"), display);
    m_tiled->setChecked(true);
    dl->addWidget(m_tiled);
    dl->addWidget(m_stretched);
    pl->addWidget(display);
    pl->addStretch(1);
    m_pages->addTab(picture, QStringLiteral(" Picture "));

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmFillShape::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    // Picker used by Browse. It is a public member, so it can be replaced.
    choosePicture = [this](const QString &current) {
        return ChooseFile(this, QStringLiteral("Open Picture"), kPictureFilter, current,
                          TRememberedFolder::Image);
    };
    connect(m_colour1, &TColorButton::colourChosen, this, [this](TColor c) {
        m_rules.SetFromColor(c);
        showRules();
    });
    connect(m_colour2, &TColorButton::colourChosen, this, [this](TColor c) {
        m_rules.SetToColor(c);
        showRules();
    });
    connect(m_groups, &QButtonGroup::idClicked, this, [this](int g) {
        m_rules.ChooseGroup(g);
        showRules();
    });
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        // Page 1 is the picture tab. Only the OK button needs updating here, because showRules
        // would set the page again.
        m_rules.ShowPicturePage(index == 1);
        updateOk();
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = choosePicture ? choosePicture(m_rules.Picture()) : QString();
        // A cancelled pick, or a path that is not an existing file, is ignored.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        const QString previous = m_rules.Picture();
        m_rules.SetPicture(file);
        // If the new picture cannot be read, the previous one is put back before the problem is
        // shown, so the rules never keep an unreadable picture.
        if (const QString problem = m_rules.ReadPicture(); !problem.isEmpty()) {
            m_rules.SetPicture(previous);
            ShowMessageBox(problem);
            return;
        }
        showRules();
    });
    connect(m_stretched, &QRadioButton::toggled, this,
            [this](bool on) { m_rules.SetStretched(on); });
    // Brings the widgets in line with the rules' starting state.
    showRules();
}

void TfrmFillShape::accept()
{
    // This check also covers the Enter key and the test hook, which reach accept without the OK
    // button.
    if (!m_rules.OkEnabled())
        return;
    // A picture that exists but cannot be read: the user chooses another or cancels. A
    // missing one keeps the stored picture data, as before.
    if (m_rules.PicturePage() && QFileInfo(m_rules.Picture()).isFile()) {
        if (const QString problem = m_rules.ReadPicture(); !problem.isEmpty()) {
            ShowMessageBox(problem);
            return;
        }
    }
    QDialog::accept();
}

QPushButton *TfrmFillShape::groupButton(int group) const
{
    return qobject_cast<QPushButton *>(m_groups->button(group));
}

void TfrmFillShape::showRules()
{
    const TFillEffectRules &r = m_rules;
    m_colour1->setColour(r.FromColor());
    m_colour2->setColour(r.ToColor());
    // An id without a button leaves the checked group button as it was.
    if (QAbstractButton *b = m_groups->button(r.Group()))
        b->setChecked(true);
    for (int v = 0; v < 4; ++v) {
        // Only the first SampleCount samples are shown. Each is repainted with its variant's
        // style, and the chosen variant is framed.
        m_samples[v]->setVisible(v < r.SampleCount());
        m_samples[v]->setSample(r.StyleOfSample(v), r.FromColor(), r.ToColor(), v == r.Variant());
    }
    {
        // Blocking stops the tab change from calling ShowPicturePage and updateOk while the page
        // is set from the rules.
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(r.PicturePage() ? 1 : 0);
    }
    m_picture->setText(r.Picture());
    {
        // Blocked so that setting both buttons does not write Stretched back into the rules.
        const QSignalBlocker b1(m_tiled), b2(m_stretched);
        m_tiled->setChecked(!r.Stretched());
        m_stretched->setChecked(r.Stretched());
    }
    updateOk();
}

void TfrmFillShape::updateOk()
{
    m_ok->setEnabled(m_rules.OkEnabled());
}

TGradientSample::TGradientSample(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(80, 60);
}

void TGradientSample::setSample(int style, TColor from, TColor to, bool chosen)
{
    m_style = style;
    m_from = from;
    m_to = to;
    m_chosen = chosen;
    update();
}

void TGradientSample::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The 3-pixel inset leaves room for the 2-pixel red frame drawn 1 pixel in from the edge.
    const QRect r = rect().adjusted(3, 3, -3, -3);
    GradientFill(p, m_style, Rgb(m_from), r, Rgb(m_to));
    if (m_chosen) {
        p.setPen(QPen(Qt::red, 2));
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void TGradientSample::mousePressEvent(QMouseEvent *event)
{
    // Any mouse button selects the sample.
    emit clicked();
    event->accept();
}
