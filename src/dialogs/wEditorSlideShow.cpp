/*
 * Edits a Flash slideshow element. TSlideShowRules keeps three parallel lists (files, links,
 * titles) plus the player settings, and TfrmEditorSlideShow shows the files in a list and the
 * settings in widgets. LoadSlideShow fills the rules and widgets from the element. The Add,
 * Remove, Remove All and HyperLink commands change the rules and rebuild the list from them.
 * Widget settings reach the rules only through readSettings, which confirm and SaveSlideShow call;
 * Save then writes everything back, with links and titles cut to the file count.
 */
#include "wEditorSlideShow.h"

#include "dwWebComponent.h"
#include "gwConfig.h"
#include "gwLinks.h"
#include "wAskLink.h"
#include "wEditorSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QImageReader>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSlideFilter = QStringLiteral(
    "All (*.gif;*.png;*.jpg;*.jpeg)|*.gif;*.png;*.jpg;*.jpeg|CompuServe GIF Image (*.gif)|*.gif|"
    "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg");

QStringList Items(const QString &text)
{
    // An empty attribute gives an empty list without going through SplitCommaText.
    return text.isEmpty() ? QStringList() : SplitCommaText(text);
}

} // namespace

void TSlideShowRules::Load(const TXMLWebComponent &element)
{
    files = Items(element.GetAttr("files"));
    links = Items(element.GetAttr("links"));
    titles = Items(element.GetAttr("titles"));
    // Links and titles are padded to the file count so that every file has an entry at its own
    // index, which linkPicture relies on. Longer lists are kept as they are.
    while (links.size() < files.size())
        links.append(QString());
    while (titles.size() < files.size())
        titles.append(QString());
    showButton = element.GetInt("showbutton") != 0;
    // Clamped to 0..100, the same range as the duration spin box.
    duration = std::clamp(element.GetInt("duration"), 0, 100);
    // Any value but 1 is read as 0, the top position.
    titlePosition = element.GetInt("titleposition") == 1 ? 1 : 0;
    titleColor = HtmlToColor(element.GetAttr("titlecolor"));
    titleBgColor = HtmlToColor(element.GetAttr("titlebgcolor"));
}

void TSlideShowRules::Save(TXMLWebComponent &element) const
{
    element.SetAttr("files", CommaText(files));
    // Only as many links and titles as there are files are written, so leftovers from a longer
    // stored list are dropped.
    element.SetAttr("links", CommaText(links.mid(0, files.size())));
    element.SetAttr("titles", CommaText(titles.mid(0, files.size())));
    element.SetInt("showbutton", showButton ? 1 : 0);
    element.SetInt("duration", duration);
    element.SetInt("titleposition", titlePosition);
    element.SetAttr("titlecolor", ColorToHtml(titleColor));
    element.SetAttr("titlebgcolor", ColorToHtml(titleBgColor));
    // The first file serves as the preview; an empty list writes an empty previewfile.
    element.SetAttr("previewfile", files.isEmpty() ? QString() : files.first());
}

void TSlideShowRules::Add(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // newSize is taken only when the list was empty, from the size QImageReader reports for the
    // first new file. An invalid or empty size gives 300 x 200.
    if (files.isEmpty()) {
        const QSize size = QImageReader(paths.first()).size();
        newSize = size.isValid() && !size.isEmpty() ? size : QSize(300, 200);
    }
    // Each path gets an empty link and title, so the three lists stay the same length. Duplicate
    // paths are appended again.
    for (const QString &path : paths) {
        files.append(path);
        links.append(QString());
        titles.append(QString());
    }
}

int TSlideShowRules::Remove(int index)
{
    // An out-of-range index, such as -1 when nothing is selected, removes nothing.
    if (index < 0 || index >= files.size())
        return -1;
    files.removeAt(index);
    links.removeAt(index);
    titles.removeAt(index);
    // The next selection keeps the same index, or falls back to the new last item. Example:
    // removing index 2 of 3 leaves 2 files and selects min(2, 1) = 1.
    return files.isEmpty() ? -1 : std::min(index, int(files.size()) - 1);
}

void TSlideShowRules::RemoveAll()
{
    files.clear();
    links.clear();
    titles.clear();
}

TfrmEditorSlideShow::TfrmEditorSlideShow(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Flash Slideshow"));
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    layout->addWidget(tabs);

    auto *images = new QWidget;
    auto *grid = new QGridLayout(images);
    m_list = new QListWidget(images);
    grid->addWidget(m_list, 0, 0, 5, 1);
    // Add has no member slot because it must first ask for files, so it gets its own lambda below.
    const std::pair<const char *, void (TfrmEditorSlideShow::*)()> commands[] = {
        {"&Add", nullptr},
        {"&Remove", &TfrmEditorSlideShow::removePicture},
        {"Re&move All", &TfrmEditorSlideShow::removeAll},
        {"&HyperLink", &TfrmEditorSlideShow::linkPicture},
    };
    int row = 0;
    for (const auto &[caption, slot] : commands) {
        auto *button = new QPushButton(QString::fromLatin1(caption), images);
        if (slot)
            connect(button, &QPushButton::clicked, this, slot);
        else
            connect(button, &QPushButton::clicked, this, [this] {
                // ChooseEditorFiles moves Config().ImagePath to the folder of the first chosen
                // file.
                addPictures(ChooseEditorFiles(this, kSlideFilter, Config().ImagePath, true));
            });
        grid->addWidget(button, row++, 1);
    }
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { linkPicture(); });
    tabs->addTab(images, QStringLiteral("Images"));

    auto *settings = new QWidget;
    auto *form = new QFormLayout(settings);
    m_duration = new QSpinBox(settings);
    m_duration->setRange(0, 100);
    m_duration->setSuffix(QStringLiteral(" sec"));
    // The widget defaults match TSlideShowRules' defaults: 5 seconds, top and button shown.
    m_duration->setValue(5);
    m_position = new QComboBox(settings);
    // Item 0 is top and item 1 is bottom, the same numbering as titlePosition.
    m_position->addItems({QStringLiteral("top"), QStringLiteral("bottom")});
    m_showButton = new QCheckBox(QStringLiteral("Show Button"), settings);
    m_showButton->setChecked(true);
    m_titleColour = new TColorDropButton(true, kSlideTitleNoColour, settings);
    m_bgColour = new TColorDropButton(true, kSlideBgNoColour, settings);
    form->addRow(QStringLiteral("Duration: "), m_duration);
    form->addRow(QStringLiteral("Title Position:"), m_position);
    form->addRow(QString(), m_showButton);
    form->addRow(QStringLiteral("Title Color:"), m_titleColour);
    form->addRow(QStringLiteral("Title Background Color : "), m_bgColour);
    tabs->addTab(settings, QStringLiteral("Settings"));

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmEditorSlideShow::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, 320);
}

void TfrmEditorSlideShow::fillList(int select)
{
    m_list->clear();
    m_list->addItems(m_rules.files);
    // An out-of-range select, such as -1, leaves no row current.
    if (select >= 0 && select < m_list->count())
        m_list->setCurrentRow(select);
}

void TfrmEditorSlideShow::LoadSlideShow(const TXMLWebComponent &element)
{
    m_rules.Load(element);
    // Selects the first picture; with no files, nothing is selected.
    fillList(0);
    m_showButton->setChecked(m_rules.showButton);
    m_duration->setValue(m_rules.duration);
    m_position->setCurrentIndex(m_rules.titlePosition);
    m_titleColour->setColour(m_rules.titleColor);
    m_bgColour->setColour(m_rules.titleBgColor);
}

void TfrmEditorSlideShow::readSettings()
{
    m_rules.showButton = m_showButton->isChecked();
    m_rules.duration = m_duration->value();
    // With no current item, the index -1 becomes 0.
    m_rules.titlePosition = m_position->currentIndex() == 1 ? 1 : 0;
    m_rules.titleColor = m_titleColour->colour();
    m_rules.titleBgColor = m_bgColour->colour();
}

void TfrmEditorSlideShow::SaveSlideShow(TXMLWebComponent &element)
{
    // Settings are read from the widgets first, so Save writes what the dialog shows.
    readSettings();
    m_rules.Save(element);
}

void TfrmEditorSlideShow::addPictures(const QStringList &paths)
{
    // at is the old count, so the first added picture is selected. With no paths, the current row
    // is kept; it is read before fillList clears the list.
    const int at = int(m_rules.files.size());
    m_rules.Add(paths);
    fillList(paths.isEmpty() ? m_list->currentRow() : at);
}

void TfrmEditorSlideShow::removePicture()
{
    // With nothing selected the row is -1, so Remove does nothing and fillList selects nothing.
    fillList(m_rules.Remove(m_list->currentRow()));
}

void TfrmEditorSlideShow::removeAll()
{
    m_rules.RemoveAll();
    fillList(-1);
}

void TfrmEditorSlideShow::linkPicture()
{
    const int row = m_list->currentRow();
    // Nothing happens without a selected picture.
    if (row < 0 || row >= m_rules.files.size())
        return;
    QString link = m_rules.links.at(row);
    // Slides keep only a link and a title, so the target starts empty.
    QString target;
    QString title = m_rules.titles.at(row);
    if (!AskLink(this, link, target, title))
        return;
    // Changes are stored only when AskLink is accepted.
    m_rules.links[row] = link;
    m_rules.titles[row] = title;
}

void TfrmEditorSlideShow::confirm()
{
    // An empty picture list refuses OK.
    if (m_rules.files.isEmpty())
        return; // stays open without a word
    readSettings();
    accept();
}
