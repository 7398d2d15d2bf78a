/*
 * Builds and runs the inline-frame dialog. The General tab chooses between an external path and
 * another page of the site, with scroll bar and border combos; the Scrolling tab sets up two
 * custom scroll pictures. Callers call SetFramePage first so that SetSource can match page ids,
 * and SetSourceType before SetSource, because SetSource branches on the radio button. LoadFrame
 * must come before SetFrameBorder and SetScrolling, since its applyEnabling call can overwrite
 * both combos. m_kept holds four picture paths (up, down, left, right), and the two boxes show the
 * pair for the current direction; on OK, WriteFrame writes everything back to the element.
 */
#include "wEditorFrame.h"

#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwConfig.h"
#include "gwFolders.h"
#include "wEditorSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Indexed like FrameArrowPicture: 0 up, 1 down, 2 left, 3 right.
const char *const kArrowFiles[4]
    = {"arrow_up.gif", "arrow_down.gif", "arrow_left.gif", "arrow_right.gif"};

// Returns the size QImageReader reports for the file, falling back to 20 x 20 for an empty path, a
// missing file, or an invalid or empty size.
QSize PictureSizeOr20(const QString &path)
{
    if (!path.isEmpty() && FileExists(path)) {
        const QSize size = QImageReader(path).size();
        if (size.isValid() && !size.isEmpty())
            return size;
    }
    return {20, 20};
}

} // namespace

QSize FrameScrollPictureSize(const QString &first, const QString &second)
{
    // expandedTo takes the larger value in each dimension: 16 x 40 and 30 x 20 give 30 x 40, and
    // two missing files give 20 x 20.
    return PictureSizeOr20(first).expandedTo(PictureSizeOr20(second));
}

QString FrameArrowPicture(int index)
{
    // index must be 0 to 3, since kArrowFiles has four entries.
    return ComponentFolder() + QString::fromLatin1(kArrowFiles[index]);
}

TfrmEditorFrame::TfrmEditorFrame(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("iFrame"));
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    auto *general = new QWidget;
    auto *generalLayout = new QVBoxLayout(general);
    auto *source = new QGroupBox(QStringLiteral(" Source URL "), general);
    auto *sourceGrid = new QGridLayout(source);
    m_external = new QRadioButton(QStringLiteral("External File or Web URL:"), source);
    m_internal = new QRadioButton(QStringLiteral("Internal Page:"), source);
    m_path = new QLineEdit(source);
    m_browse = new QPushButton(QStringLiteral("&Browse..."), source);
    m_pageList = new QComboBox(source);
    sourceGrid->addWidget(m_external, 0, 0, 1, 2);
    sourceGrid->addWidget(m_path, 1, 0);
    sourceGrid->addWidget(m_browse, 1, 1);
    sourceGrid->addWidget(m_internal, 2, 0, 1, 2);
    sourceGrid->addWidget(m_pageList, 3, 0, 1, 2);
    generalLayout->addWidget(source);
    auto *parameters = new QGroupBox(QStringLiteral(" Parameters "), general);
    auto *paramGrid = new QGridLayout(parameters);
    m_scroll = new QComboBox(parameters);
    m_scroll->addItems({QStringLiteral("auto"), QStringLiteral("no"), QStringLiteral("yes")});
    m_border = new QComboBox(parameters);
    m_border->addItems({QStringLiteral("no"), QStringLiteral("yes")});
    paramGrid->addWidget(new QLabel(QStringLiteral("Show Scroll Bar: ")), 0, 0);
    paramGrid->addWidget(m_scroll, 0, 1);
    paramGrid->addWidget(new QLabel(QStringLiteral("Show Frame Border:")), 1, 0);
    paramGrid->addWidget(m_border, 1, 1);
    generalLayout->addWidget(parameters);
    generalLayout->addStretch();
    tabs->addTab(general, QStringLiteral("General"));

    auto *scrolling = new QWidget;
    auto *scrollGrid = new QGridLayout(scrolling);
    m_custom = new QCheckBox(
        QStringLiteral(
            "Use custom images to scroll the embedded page as the mouse moves over them."),
        scrolling);
    scrollGrid->addWidget(m_custom, 0, 0, 1, 3);
    auto *directionRow = new QHBoxLayout;
    directionRow->addWidget(new QLabel(QStringLiteral("Direction : ")));
    m_vertical = new QRadioButton(QStringLiteral("Vertical"), scrolling);
    m_horizontal = new QRadioButton(QStringLiteral("Horizontal"), scrolling);
    directionRow->addWidget(m_vertical);
    directionRow->addWidget(m_horizontal);
    directionRow->addStretch();
    scrollGrid->addLayout(directionRow, 1, 0, 1, 3);
    // Each of the two picture rows gets its own Browse button; the lambda captures b, so a choice
    // goes through choosePicture into both the box and the m_kept slot for the current direction.
    // The start folder is the configured image path when the box is empty, otherwise the folder of
    // the current picture.
    for (int b = 0; b < 2; ++b) {
        m_boxLabels[b] = new QLabel(scrolling);
        m_boxes[b] = new QLineEdit(scrolling);
        m_boxes[b]->setReadOnly(true);
        m_boxButtons[b] = new QPushButton(QStringLiteral("Browse..."), scrolling);
        scrollGrid->addWidget(m_boxLabels[b], 2 + b, 0);
        scrollGrid->addWidget(m_boxes[b], 2 + b, 1);
        scrollGrid->addWidget(m_boxButtons[b], 2 + b, 2);
        connect(m_boxButtons[b], &QPushButton::clicked, this, [this, b] {
            const QString current = m_boxes[b]->text();
            QString start = current.isEmpty() ? Config().ImagePath : ExtractFilePath(current);
            const QStringList files
                = EditorServices().chooseFiles(this, EditorPictureFilter(), start, false);
            if (!files.isEmpty())
                choosePicture(b, files.first());
        });
    }
    // The stretch on the row below the last picture row keeps the rows packed at the top.
    scrollGrid->setRowStretch(4, 1);
    tabs->addTab(scrolling, QStringLiteral("Scrolling"));

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // toggled fires on both checking and unchecking, and the two radios share a parent, so
    // checking m_internal also arrives here with false and swaps which controls are enabled.
    connect(m_external, &QRadioButton::toggled, this, [this](bool external) {
        m_path->setEnabled(external);
        m_browse->setEnabled(external);
        m_pageList->setEnabled(!external);
    });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        QString start = ExtractFilePath(m_path->text());
        const QStringList files = EditorServices().chooseFiles(
            this, QStringLiteral("Html Files (*.htm, *.html)|*.htm;*.html|All Files (*.*)|*.*"),
            start, false);
        // A chosen file is taken only if it exists.
        if (!files.isEmpty() && FileExists(files.first()))
            m_path->setText(files.first());
    });
    // clicked fires only on user action, not on setChecked, so LoadFrame and setCustomImages call
    // applyEnabling and applyDirection themselves.
    connect(m_custom, &QCheckBox::clicked, this, [this] { applyEnabling(); });
    connect(m_vertical, &QRadioButton::clicked, this, [this] { applyDirection(); });
    connect(m_horizontal, &QRadioButton::clicked, this, [this] { applyDirection(); });

    // A new frame: external source, then the rule of the unchecked box sets border and
    // scrolling to "no".
    m_external->setChecked(true);
    m_pageList->setEnabled(false);
    m_border->setCurrentIndex(1);
    m_scroll->setCurrentIndex(0);
    m_vertical->setChecked(true);
    // m_kept is still empty here, so the boxes get the default up and down arrow pictures.
    applyDirection();
    applyEnabling();
    resize(480, 340);
}

// Unchecking custom images does more than disable controls: it forces the border to "no" (index 0)
// and the scroll bar to "no", overriding whatever was set earlier.
void TfrmEditorFrame::applyEnabling()
{
    const bool on = m_custom->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_vertical), static_cast<QWidget *>(m_horizontal)})
        w->setEnabled(on);
    for (int b = 0; b < 2; ++b) {
        m_boxLabels[b]->setEnabled(on);
        m_boxes[b]->setEnabled(on);
        m_boxButtons[b]->setEnabled(on);
    }
    if (!on) {
        m_border->setCurrentIndex(0);
        m_scroll->setCurrentIndex(m_scroll->findText(QStringLiteral("no")));
    }
}

void TfrmEditorFrame::applyDirection()
{
    const bool vertical = m_vertical->isChecked();
    // Vertical shows slots 0 and 1 (up, down), horizontal shows slots 2 and 3 (left, right).
    const int first = vertical ? 0 : 2;
    for (int b = 0; b < 2; ++b) {
        QString &kept = m_kept[first + b];
        // An empty slot is filled with the default arrow picture and stays filled, so
        // SaveScrolling writes it too. For example, horizontal with m_kept[2] empty becomes the
        // component folder plus arrow_left.gif.
        if (kept.isEmpty())
            kept = FrameArrowPicture(first + b);
        m_boxes[b]->setText(kept);
    }
    m_boxLabels[0]->setText(vertical ? QStringLiteral("Up image:") : QStringLiteral("Left image:"));
    m_boxLabels[1]->setText(vertical ? QStringLiteral("Down image:")
                                     : QStringLiteral("Right image:"));
}

// Lists every other page of the site, skipping this page by Id; the rows of m_pages and m_pageList
// stay parallel. With no site both stay empty.
void TfrmEditorFrame::SetFramePage(const TXMLWebPage &page)
{
    m_pages.clear();
    m_pageList->clear();
    const TXMLWebSite *site = page.Site();
    if (!site)
        return;
    for (int n = 0; n < site->PageCount(); ++n) {
        const TXMLWebPage *other = site->Pages(n);
        if (other->Id() == page.Id())
            continue;
        m_pages.append({other->Name(), other->Id()});
        m_pageList->addItem(other->Name());
    }
    // No row is selected until SetSource matches an id.
    m_pageList->setCurrentIndex(-1);
}

void TfrmEditorFrame::LoadFrame(const TXMLWebComponent &element)
{
    // Attributes image1 to image4 go into slots 0 to 3. applyEnabling runs before the direction is
    // set, and applyDirection then shows the loaded pair.
    for (int n = 0; n < 4; ++n)
        m_kept[n] = element.GetAttr(QStringLiteral("image%1").arg(n + 1));
    m_custom->setChecked(element.GetInt("auto") != 0);
    applyEnabling();
    (element.GetInt("direction") == 1 ? m_vertical : m_horizontal)->setChecked(true);
    applyDirection();
}

void TfrmEditorFrame::SetSourceType(int type)
{
    // Any type but 1 names a page of the site, as the page writer reads it.
    (type == 1 ? m_external : m_internal)->setChecked(true);
}

void TfrmEditorFrame::SetFrameBorder(int index)
{
    // Only 0 and 1 are accepted; any other value clears the selection, and GetFrameBorder then
    // reads 0.
    m_border->setCurrentIndex(index == 0 || index == 1 ? index : -1);
}

void TfrmEditorFrame::SetScrolling(const QString &text)
{
    // Text not among auto, no and yes gives index -1, a blank combo, so GetScrolling returns an
    // empty string.
    m_scroll->setCurrentIndex(m_scroll->findText(text));
}

void TfrmEditorFrame::SetSource(const QString &src)
{
    // For an internal source, src is compared against page ids, not names; the last match wins,
    // and no match leaves no row selected.
    if (m_internal->isChecked()) {
        int found = -1;
        for (int n = 0; n < m_pages.size(); ++n)
            if (m_pages.at(n).second == src)
                found = n;
        m_pageList->setCurrentIndex(found);
    } else {
        m_path->setText(src);
    }
}

int TfrmEditorFrame::GetSourceType() const
{
    // The inverse of SetSourceType: 0 for an internal page, 1 for an external one.
    return m_internal->isChecked() ? 0 : 1;
}

QString TfrmEditorFrame::GetSource() const
{
    if (!m_internal->isChecked())
        return m_path->text();
    const int at = m_pageList->currentIndex();
    // Returns an empty string when no page is selected.
    return at >= 0 && at < m_pages.size() ? m_pages.at(at).second : QString();
}

int TfrmEditorFrame::GetFrameBorder() const
{
    // Only the "yes" row (index 1) gives 1; a blank selection gives 0.
    return m_border->currentIndex() == 1 ? 1 : 0;
}

QString TfrmEditorFrame::GetScrolling() const
{
    return m_scroll->currentText();
}

void TfrmEditorFrame::SaveScrolling(TXMLWebComponent &element) const
{
    // auto, direction and all four kept paths are written even when custom images are off.
    element.SetInt("auto", m_custom->isChecked() ? 1 : 0);
    element.SetInt("direction", m_vertical->isChecked() ? 1 : 0);
    for (int n = 0; n < 4; ++n)
        element.SetAttr(QStringLiteral("image%1").arg(n + 1), m_kept[n]);
    // swidth and sheight are written only with custom images on. They come from the two pictures
    // on screen, sized by FrameScrollPictureSize.
    if (m_custom->isChecked()) {
        const QSize size = FrameScrollPictureSize(m_boxes[0]->text(), m_boxes[1]->text());
        element.SetInt("swidth", size.width());
        element.SetInt("sheight", size.height());
    }
}

void TfrmEditorFrame::WriteFrame(TXMLWebComponent &element) const
{
    element.SetInt("frametype", GetSourceType());
    element.SetAttr("src", GetSource());
    element.SetInt("frameborder", GetFrameBorder());
    element.SetAttr("scroll", GetScrolling());
    SaveScrolling(element);
}

// These are the programmatic counterparts of the user's clicks, since setChecked does not emit
// clicked.
void TfrmEditorFrame::setCustomImages(bool on)
{
    m_custom->setChecked(on);
    applyEnabling();
}

void TfrmEditorFrame::setVertical(bool vertical)
{
    (vertical ? m_vertical : m_horizontal)->setChecked(true);
    applyDirection();
}

void TfrmEditorFrame::choosePicture(int box, const QString &path)
{
    // Box numbers other than 0 and 1 are ignored.
    if (box < 0 || box > 1)
        return;
    m_boxes[box]->setText(path);
    // The path goes into the slot for the current direction: horizontal box 1 stores into
    // m_kept[3], the right picture.
    m_kept[(m_vertical->isChecked() ? 0 : 2) + box] = path;
}

QStringList TfrmEditorFrame::pageNames() const
{
    QStringList names;
    // Names come in the same order as the page list rows.
    for (const auto &[name, id] : m_pages)
        names << name;
    return names;
}

QString TfrmEditorFrame::pictureBox(int box) const
{
    // std::array::at throws for a box other than 0 or 1.
    return m_boxes.at(box)->text();
}
