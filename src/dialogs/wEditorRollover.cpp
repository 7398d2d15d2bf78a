/*
 * Runs the rollover image editor: TRolloverRules holds the two image paths, the sound, the alt
 * text, the link and the two preview pictures, and TfrmEditorRollover keeps it in step with its
 * line edits. LoadRollover fills the rules from an element before the dialog runs. After that,
 * each edit writes straight into the rules, and a changed original or mouseover path reloads its
 * picture. The preview label shows picture1 and swaps to picture2 while the mouse is over it. OK
 * is taken only with both image paths filled; Apply writes the rules into an existing element and
 * Fill into a new one.
 */
#include "wEditorRollover.h"

#include "dwWebComponent.h"
#include "gwCommonFunc.h"
#include "gwConfig.h"
#include "gwMessages.h"
#include "wAskLink.h"
#include "wEditorSupport.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fixed size of the preview frame; PlaceInBox centres each shown picture within it.
constexpr QSize kPreviewBox(440, 141);

// Kept in the "Description|patterns|..." form, which the default chooser service turns into Qt's
// filter syntax.
const QString kSoundFilter = QStringLiteral(
    "All Sounds (*.wav;*.mid;*.midi;*.rmi;*.ra;*.ram;*.au;*.snd;*.aif;*.aiff;*.mp3)|"
    "*.wav;*.mid;*.midi;*.rmi;*.ra;*.ram;*.au;*.snd;*.aif;*.aiff;*.mp3|Wave Sounds (*.wav)|*.wav|"
    "MIDI Sounds (*.mid;*.midi;*.rmi)|*.mid;*.midi;*.rmi|Real Audio Sounds (*.ra;*.ram)|"
    "*.ra;*.ram|Audio Sounds (*.au;*.snd)|*.au;*.snd|Aiff Sounds (*.aif;*.aiff)|*.aif;*.aiff|"
    "Mp3 Sounds (*.mp3)|*.mp3|All Files(*.*)|*.*");

} // namespace

QImage TRolloverRules::Placeholder()
{
    // A 100 x 75 light grey image with a frame and both diagonals, so an unreadable path still
    // gives a visible picture of known size.
    QImage image(100, 75, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(0, 0, 99, 74);
    p.drawLine(0, 0, 99, 74);
    p.drawLine(99, 0, 0, 74);
    return image;
}

QImage TRolloverRules::PictureOf(const QString &path)
{
    // An empty path, a missing file and a file QImageReader cannot decode all give the
    // placeholder, so the result is never a null image.
    if (!path.isEmpty() && FileExists(path)) {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return Placeholder();
}

void TRolloverRules::Load(const TXMLWebComponent &element)
{
    normalPath = element.GetAttr("src");
    overPath = element.GetAttr("preloadimg");
    alt = element.GetAttr("alt");
    link = element.GetAttr("linkurl");
    target = element.GetAttr("linktype");
    title = element.GetAttr("linktitle");
    soundPath = element.GetAttr("mouseoversound");
    // The pictures are read from previewfile and preloadpreviewfile, while the boxes show src and
    // preloadimg.
    picture1 = PictureOf(element.GetAttr("previewfile"));
    picture2 = PictureOf(element.GetAttr("preloadpreviewfile"));
}

bool TRolloverRules::CanConfirm() const
{
    // Only the two image paths are required; the sound, alt text and link may stay empty.
    return !normalPath.isEmpty() && !overPath.isEmpty();
}

void TRolloverRules::Apply(TXMLWebComponent &element) const
{
    element.SetAttr("linkurl", link);
    element.SetAttr("linktype", target);
    element.SetAttr("linktitle", title);
    element.SetAttr("alt", alt);
    element.SetAttr("mouseoversound", soundPath);
    // src and previewfile are rewritten only when the original path changed, so an unchanged image
    // keeps the previewfile the element already had.
    if (normalPath != element.GetAttr("src")) {
        element.SetAttr("src", normalPath);
        element.SetAttr("previewfile", normalPath);
    }
    // The same rule applies to the mouseover image and its preview attribute.
    if (overPath != element.GetAttr("preloadimg")) {
        element.SetAttr("preloadimg", overPath);
        element.SetAttr("preloadpreviewfile", overPath);
    }
}

void TRolloverRules::Fill(TXMLWebComponent &element) const
{
    // A new element takes picture1's size, which is the 100 x 75 placeholder when the original
    // file cannot be read.
    element.SetWidth(picture1.width());
    element.SetHeight(picture1.height());
    element.SetAttr("linkurl", link);
    element.SetAttr("linktype", target);
    element.SetAttr("linktitle", title);
    element.SetAttr("alt", alt);
    element.SetAttr("mouseoversound", soundPath);
    element.SetAttr("src", normalPath);
    element.SetAttr("previewfile", normalPath);
    element.SetAttr("preloadimg", overPath);
    element.SetAttr("preloadpreviewfile", overPath);
    // rollstyle is set only here; Apply leaves it as the element has it.
    element.SetInt("rollstyle", 1);
}

QPoint TRolloverRules::PlaceInBox(QSize picture, QSize box)
{
    // Each axis is centred only when the picture is smaller than the box, and starts at 0
    // otherwise. Example: the 100 x 75 placeholder in the 440 x 141 box goes to ((440-100)/2,
    // (141-75)/2) = (170, 33). A picture 500 wide gets x 0 and is clipped by the frame.
    return {picture.width() < box.width() ? (box.width() - picture.width()) / 2 : 0,
            picture.height() < box.height() ? (box.height() - picture.height()) / 2 : 0};
}

TfrmEditorRollover::TfrmEditorRollover(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rollover Image"));
    // Both pictures start as the placeholder, so the preview and the hover swap have something to
    // show before LoadRollover runs.
    m_rules.picture1 = m_rules.picture2 = TRolloverRules::Placeholder();
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_normal = new QLineEdit(this);
    m_over = new QLineEdit(this);
    m_sound = new QLineEdit(this);
    m_alt = new QLineEdit(this);
    int row = 0;
    // One row per text box: a caption whose shortcut focuses the box, then the box. The first
    // three rows also get a Browse button, and the sound flag selects the sound filter and
    // remembered folder.
    for (const auto &[caption, box, browsable, sound] :
         {std::tuple {"&Original image:", m_normal, true, false},
          std::tuple {"&Mouseover image:", m_over, true, false},
          std::tuple {"&Mouseover sound:", m_sound, true, true},
          std::tuple {"Alt &text:", m_alt, false, false}}) {
        auto *label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        if (browsable) {
            auto *button = new QPushButton(QStringLiteral("Browse..."), this);
            // box and sound are copied into init-captures, so each lambda keeps its own pointer
            // and flag after the loop ends.
            connect(button, &QPushButton::clicked, this,
                    [this, box = box, sound = sound] { browse(box, sound); });
            grid->addWidget(button, row, 2);
        }
        ++row;
    }
    auto *hyperlink = new QPushButton(QStringLiteral("&Hyperlink"), this);
    grid->addWidget(hyperlink, row, 2);
    // The Hyperlink button hands the rules' link, target and title to AskLink; no text box shows
    // them.
    connect(hyperlink, &QPushButton::clicked, this,
            [this] { AskLink(this, m_rules.link, m_rules.target, m_rules.title); });

    layout->addWidget(new QLabel(QStringLiteral("Preview:"), this));
    m_box = new QFrame(this);
    m_box->setFrameShape(QFrame::StyledPanel);
    m_box->setFixedSize(kPreviewBox);
    m_picture = new QLabel(m_box);
    // The dialog filters the label's events to swap pictures on hover.
    m_picture->installEventFilter(this);
    layout->addWidget(m_box, 0, Qt::AlignHCenter);
    showPicture(m_rules.picture1);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmEditorRollover::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The path is stored even while loading. Only the picture reload is skipped then, so pictures
    // read from the preview attributes are not replaced by pictures of src.
    connect(m_normal, &QLineEdit::textChanged, this, [this](const QString &path) {
        m_rules.normalPath = path;
        if (m_loading)
            return;
        m_rules.picture1 = TRolloverRules::PictureOf(path);
        showPicture(m_rules.picture1);
    });
    connect(m_over, &QLineEdit::textChanged, this, [this](const QString &path) {
        m_rules.overPath = path;
        // The mouseover picture is reloaded but not shown; it appears only on hover.
        if (!m_loading)
            m_rules.picture2 = TRolloverRules::PictureOf(path);
    });
    connect(m_sound, &QLineEdit::textChanged, this,
            [this](const QString &path) { m_rules.soundPath = path; });
    connect(m_alt, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_rules.alt = text; });
}

void TfrmEditorRollover::LoadRollover(const TXMLWebComponent &element)
{
    // m_loading stops the textChanged handlers from reloading pictures while the boxes are filled.
    m_loading = true;
    m_rules.Load(element);
    // The loaded rules are copied and put back after the boxes are set, so m_rules ends exactly as
    // Load left it, whatever the handlers wrote meanwhile.
    const TRolloverRules loaded = m_rules;
    m_normal->setText(loaded.normalPath);
    m_over->setText(loaded.overPath);
    m_sound->setText(loaded.soundPath);
    m_alt->setText(loaded.alt);
    m_rules = loaded;
    m_loading = false;
    showPicture(m_rules.picture1);
}

void TfrmEditorRollover::showPicture(const QImage &picture)
{
    m_picture->setPixmap(QPixmap::fromImage(picture));
    // The label is sized to the picture before it is placed, so PlaceInBox's offset centres the
    // whole image.
    m_picture->resize(picture.size());
    m_picture->move(TRolloverRules::PlaceInBox(picture.size(), kPreviewBox));
}

bool TfrmEditorRollover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture) {
        // Entering shows picture2 and plays the sound when a path is set and a player service
        // exists. Leaving restores picture1.
        if (event->type() == QEvent::Enter) {
            m_picture->setPixmap(QPixmap::fromImage(m_rules.picture2));
            if (!m_rules.soundPath.isEmpty() && EditorServices().playSound)
                EditorServices().playSound(m_rules.soundPath);
        } else if (event->type() == QEvent::Leave) {
            m_picture->setPixmap(QPixmap::fromImage(m_rules.picture1));
        }
    }
    // Events are passed on to QDialog's filter rather than consumed here.
    return QDialog::eventFilter(watched, event);
}

void TfrmEditorRollover::browse(QLineEdit *box, bool sound)
{
    // remembered refers into Config(), so the folder of the chosen file is kept for the next
    // Browse of the same kind.
    QString &remembered = sound ? Config().SoundPath : Config().ImagePath;
    QString start = box->text().isEmpty() ? remembered : box->text();
    const QStringList files = EditorServices().chooseFiles(
        this, sound ? kSoundFilter : EditorPictureFilter(), start, false);
    // A cancelled chooser changes nothing.
    if (files.isEmpty())
        return;
    // A changed text goes through the textChanged handlers, which update the rules and, for the
    // original image, the preview.
    box->setText(files.first());
    remembered = QFileInfo(files.first()).absolutePath();
}

void TfrmEditorRollover::confirm()
{
    // With either image path empty, the message is shown and the dialog stays open.
    if (!m_rules.CanConfirm()) {
        ShowMessageBox(kRolloverBlank);
        return;
    }
    accept();
}
