/*
 * Lets the user pick a list marker: a picture bullet, one of three plain bullets, or one of five
 * numbering styles, each shown on its own tab with drawn sample icons. TListChoice is the plain
 * value the dialog reads and writes: SetChoice loads it into the controls and Choice reads it
 * back. look() turns a choice into a TListStyle, and fromLook turns a style back into a choice.
 * Radio button ids and choice numbers share one scheme: 0 is "None" and n is entry n-1 of kPlain
 * or kNumberKinds.
 */
#include "wEditorListStyle.h"

#include "gwFolders.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One plain bullet: its font, its character code in that font, and its point size.
struct PlainBullet
{
    const char *font;
    int code;
    int size;
};
const PlainBullet kPlain[] = {{"Symbol", 183, 11}, {"Courier New", 'o', 12}, {"Wingdings", 167, 13}};
// Numbering styles in the order of the Numbers tab's buttons 1 to 5.
const int kNumberKinds[] = {ListDecimal, ListUpperAlpha, ListLowerAlpha, ListUpperRoman,
                            ListLowerRoman};

// A small picture of three list lines with the given markers ("None" for no list).
QPixmap sample(const QStringList &markers, const QImage &picture = {})
{
    QPixmap pix(90, 60);
    pix.fill(Qt::white);
    QPainter p(&pix);
    // An empty marker list and no picture draw the "None" sample.
    if (markers.isEmpty() && picture.isNull()) {
        p.setFont(QFont(QStringLiteral("Arial"), 12));
        p.drawText(pix.rect(), Qt::AlignCenter, QStringLiteral("None"));
        return pix;
    }
    for (int i = 0; i < 3; ++i) {
        const int y = 12 + i * 18;
        if (!picture.isNull())
            p.drawImage(QRect(6, y - 6, 12, 12), picture);
        else
            p.drawText(QRect(2, y - 8, 22, 16), Qt::AlignRight | Qt::AlignVCenter, markers[i]);
        p.fillRect(QRect(30, y - 1, 52, 3), Qt::gray);
    }
    return pix;
}

QStringList numberMarkers(int kind)
{
    switch (kind) {
    case ListUpperAlpha:
        return {"A.", "B.", "C."};
    case ListLowerAlpha:
        return {"a.", "b.", "c."};
    case ListUpperRoman:
        return {"I.", "II.", "III."};
    case ListLowerRoman:
        return {"i.", "ii.", "iii."};
    default:
        return {"1.", "2.", "3."};
    }
}

} // namespace

TListStyle TListChoice::look() const
{
    // Starts from the bullet look with fixed indents, then applies the page's choice.
    TListStyle s = TListStyle::bulletLook();
    s.fontSize = 11;
    s.firstIndent = 0;
    s.markerIndent = 24;
    s.leftIndent = 40;
    if (page == PicturePage) {
        const QImage img(picture);
        // An empty or unreadable picture leaves the default bullet look.
        if (!picture.isEmpty() && !img.isNull()) {
            s.kind = ListPicture;
            s.picture = picture;
            s.pictureWidth = img.width();
            s.pictureHeight = img.height();
            // The text is placed past the picture: a 16-pixel-wide picture gives 16 + 24 + 10 =
            // 50.
            s.leftIndent = img.width() + 24 + 10;
        }
    } else if (page == PlainPage) {
        // The choice is clamped to 1..3 and shifted to a zero-based index; for example choice 2
        // gives the Courier New "o" at size 12.
        const PlainBullet &b = kPlain[std::clamp(choice, 1, 3) - 1];
        s.fontName = QLatin1String(b.font);
        s.bulletChar = b.code;
        s.fontSize = b.size;
    } else {
        // The numbered look replaces the whole style, including the indents set above.
        s = TListStyle::numberedLook();
        s.kind = kNumberKinds[std::clamp(choice, 1, 5) - 1];
    }
    return s;
}

TListChoice TListChoice::fromLook(const TListStyle &look)
{
    TListChoice c;
    // A choice made from an existing look is always marked "Start from".
    c.startFrom = true;
    if (look.kind == ListPicture) {
        c.page = PicturePage;
        c.picture = look.picture;
    } else if (look.numbered()) {
        c.page = NumbersPage;
        // When no numbering kind or bullet code matches, choice keeps TListChoice's default value.
        for (int i = 0; i < 5; ++i)
            if (kNumberKinds[i] == look.kind)
                c.choice = i + 1;
    } else {
        c.page = PlainPage;
        for (int i = 0; i < 3; ++i)
            if (kPlain[i].code == look.bulletChar)
                c.choice = i + 1;
    }
    return c;
}

TfrmEditorListStyle::TfrmEditorListStyle(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bullets and Numbering"));
    // Tabs are added as Picture, Plain, Numbers; Choice and SetChoice use the tab index as
    // TListChoice's page, so this order must match those page values.
    pages = new QTabWidget(this);

    auto *picturePage = new QWidget;
    edtImage = new QLineEdit;
    auto *browseButton = new QPushButton(QStringLiteral("Browse..."));
    imgPreview = new QLabel;
    auto *pl = new QGridLayout(picturePage);
    pl->addWidget(edtImage, 0, 0);
    pl->addWidget(browseButton, 0, 1);
    pl->addWidget(imgPreview, 1, 0, 1, 2);
    pages->addTab(picturePage, QStringLiteral("Picture Bullets"));

    auto *plainPage = new QWidget;
    auto *plainBox = new QGroupBox(QStringLiteral(" Bulleted lists "), plainPage);
    auto *plainLayout = new QHBoxLayout(plainBox);
    plainGroup = new QButtonGroup(this);
    const QStringList plainMarks[] = {{}, {"\u2022", "\u2022", "\u2022"}, {"o", "o", "o"},
                                      {"\u25aa", "\u25aa", "\u25aa"}};
    // Button id i equals the choice number, so id 0 is the "None" sample and ids 1..3 match
    // kPlain.
    for (int i = 0; i < 4; ++i) {
        auto *rb = new QRadioButton;
        rb->setIcon(sample(plainMarks[i]));
        rb->setIconSize(QSize(90, 60));
        plainGroup->addButton(rb, i);
        plainLayout->addWidget(rb);
    }
    (new QVBoxLayout(plainPage))->addWidget(plainBox);
    pages->addTab(plainPage, QStringLiteral("Plain Bullets"));

    auto *numbersPage = new QWidget;
    auto *numberBox = new QGroupBox(QStringLiteral(" Numbered lists "));
    auto *numberLayout = new QGridLayout(numberBox);
    numberGroup = new QButtonGroup(this);
    // Six buttons in two rows of three; id 0 is "None", and id i shows kNumberKinds[i-1].
    for (int i = 0; i < 6; ++i) {
        auto *rb = new QRadioButton;
        rb->setIcon(sample(i == 0 ? QStringList() : numberMarkers(kNumberKinds[i - 1])));
        rb->setIconSize(QSize(90, 60));
        numberGroup->addButton(rb, i);
        numberLayout->addWidget(rb, i / 3, i % 3);
    }
    auto *numbering = new QGroupBox(QStringLiteral(" Numbering "));
    rbContinue = new QRadioButton(QStringLiteral("&Continue"));
    rbContinue->setChecked(true);
    rbStartFrom = new QRadioButton(QStringLiteral("&Start from:"));
    seStart = new QSpinBox;
    seStart->setRange(1, 1000);
    seStart->setValue(1);
    auto *nl = new QHBoxLayout(numbering);
    nl->addWidget(rbContinue);
    nl->addWidget(rbStartFrom);
    nl->addWidget(seStart);
    auto *numbersLayout = new QVBoxLayout(numbersPage);
    numbersLayout->addWidget(numberBox);
    numbersLayout->addWidget(numbering);
    pages->addTab(numbersPage, QStringLiteral("Numbers"));

    plainGroup->button(1)->setChecked(true);
    numberGroup->button(1)->setChecked(true);
    pages->setCurrentIndex(TListChoice::PlainPage);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browseButton, &QPushButton::clicked, this, &TfrmEditorListStyle::browse);
    connect(edtImage, &QLineEdit::textChanged, this, &TfrmEditorListStyle::showPicture);

    // The file picker is kept in a replaceable function, and browse calls it only when it is set.
    pickPicture = [this](const QString &startFolder) {
        return QFileDialog::getOpenFileName(this, QString(), startFolder,
                                            QStringLiteral("Pictures (*.gif *.jpg *.jpeg *.png "
                                                           "*.bmp *.ico)"));
    };
}

void TfrmEditorListStyle::browse()
{
    const QString current = edtImage->text();
    // With no current picture, browsing starts in the resource folder's "bullet" subfolder;
    // otherwise it starts in the current picture's folder.
    const QString start = current.isEmpty() ? ResourceFolder() + QStringLiteral("bullet")
                                            : QFileInfo(current).absolutePath();
    const QString chosen = pickPicture ? pickPicture(start) : QString();
    if (chosen.isEmpty() || QImage(chosen).isNull())
        return; // a picture that cannot be read is ignored
    edtImage->setText(chosen);
}

void TfrmEditorListStyle::showPicture()
{
    // Any edit of the path redraws the preview; a path that is not a readable picture clears it.
    const QImage img(edtImage->text());
    if (img.isNull()) {
        imgPreview->clear();
        return;
    }
    QPixmap pix(160, 90);
    pix.fill(Qt::white);
    QPainter p(&pix);
    // Four rows at y = 6, 26, 46 and 66; the picture is drawn no larger than 16 x 16.
    for (int i = 0; i < 4; ++i) {
        const int y = 6 + i * 20;
        p.drawImage(QRect(6, y, std::min(16, img.width()), std::min(16, img.height())), img);
        p.fillRect(QRect(30, y + 6, 110, 3), Qt::gray);
    }
    imgPreview->setPixmap(pix);
}

void TfrmEditorListStyle::SetChoice(const TListChoice &c)
{
    // Tabs are indexed by page value, and choices are clamped to the button ids that exist.
    pages->setCurrentIndex(c.page);
    if (c.page == TListChoice::PicturePage)
        edtImage->setText(c.picture);
    else if (c.page == TListChoice::PlainPage)
        plainGroup->button(std::clamp(c.choice, 0, 3))->setChecked(true);
    else
        numberGroup->button(std::clamp(c.choice, 0, 5))->setChecked(true);
    (c.startFrom ? rbStartFrom : rbContinue)->setChecked(true);
    seStart->setValue(c.startNumber);
}

TListChoice TfrmEditorListStyle::Choice() const
{
    TListChoice c;
    c.page = pages->currentIndex();
    c.picture = edtImage->text();
    // The picture page has no radio choice and always reports 1.
    c.choice = c.page == TListChoice::PlainPage   ? plainGroup->checkedId()
               : c.page == TListChoice::NumbersPage ? numberGroup->checkedId()
                                                    : 1;
    c.startFrom = rbStartFrom->isChecked();
    c.startNumber = seStart->value();
    return c;
}
