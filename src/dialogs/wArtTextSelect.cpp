/*
 * Builds the WordArt gallery: an XML library whose root is Template is read into presets, one per
 * ArtText child, each with a thumbnail drawn by the art text renderer, and the result is cached
 * for the run. The selector dialog loads that library, points a painted grid widget at the
 * thumbnail list and sizes itself to show at most four rows. The grid holds only the focus index;
 * OK and a double click both go through Choose, which accepts only a focus that lands on a real
 * preset.
 */
#include "wArtTextSelect.h"

#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwMessages.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Cells are separated by one-pixel grid lines, so a cell's stride is 121 across and 91 down; four
// columns make the grid 4 * 121 + 1 = 485 pixels wide.
constexpr int kCellW = 120;
constexpr int kCellH = 90;
constexpr int kColumns = 4;

} // namespace

// The grid of thumbnails with grid lines and a focus rectangle.
class TArtGrid : public QWidget
{
public:
    std::function<void()> chosen;
    // Points into the dialog's preset data and is not owned; cells past its size are drawn empty.
    const QList<QImage> *thumbs = nullptr;
    int count = 0;
    int focus = 0;

    TArtGrid() { setFocusPolicy(Qt::StrongFocus); }
    // An empty gallery still gets one row of empty cells; 9 presets give (9 - 1) / 4 + 1 = 3 rows.
    int rows() const { return count == 0 ? 1 : (count - 1) / kColumns + 1; }
    void resizeToCells() { setFixedSize(kColumns * (kCellW + 1) + 1, rows() * (kCellH + 1) + 1); }
    int cellAt(QPoint p) const
    {
        // Integer division by the stride maps a point to a cell: x = 250 gives column 250 / 121 =
        // 2.
        const int c = p.x() / (kCellW + 1), r = p.y() / (kCellH + 1);
        return c >= 0 && c < kColumns && r >= 0 ? r * kColumns + c : -1;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        // Every cell of every row is painted, empty ones included, over a Mid-coloured background
        // that shows through the one-pixel gaps as grid lines.
        for (int i = 0; i < rows() * kColumns; ++i) {
            const QRect cell(1 + (i % kColumns) * (kCellW + 1), 1 + (i / kColumns) * (kCellH + 1),
                             kCellW, kCellH);
            p.fillRect(cell, palette().color(QPalette::Button));
            if (thumbs && i < thumbs->size())
                p.drawImage(cell.topLeft(), thumbs->at(i));
            if (i == focus) {
                p.setPen(QPen(palette().color(QPalette::Highlight), 2));
                p.drawRect(cell.adjusted(1, 1, -1, -1));
            }
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const int c = cellAt(e->position().toPoint());
        if (c >= 0) {
            focus = c;
            update();
        }
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        // The press handler moves the focus first, so Choose sees the double-clicked cell.
        mousePressEvent(e);
        if (chosen)
            chosen();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // The clamp is to the grid's last cell, not the last preset, so the arrows can reach empty
        // cells; the index is linear, so Left from a row's first cell goes to the end of the row
        // above.
        const int last = rows() * kColumns - 1;
        int to = focus;
        switch (e->key()) {
        case Qt::Key_Left:
            to = focus - 1;
            break;
        case Qt::Key_Right:
            to = focus + 1;
            break;
        case Qt::Key_Up:
            to = focus - kColumns;
            break;
        case Qt::Key_Down:
            to = focus + kColumns;
            break;
        default:
            QWidget::keyPressEvent(e);
            return;
        }
        focus = std::clamp(to, 0, last);
        update();
    }
};

QImage ArtTextThumbnail(const TArtText &art)
{
    QImage thumb(kCellW, kCellH, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    QPainter p(&thumb);
    const QSize size = art.Measure();
    // A drawing that fits is drawn centred: an 80 x 40 drawing starts at (20, 25).
    if (size.width() <= kCellW && size.height() <= kCellH) {
        art.DrawAt(p, QPoint((kCellW - size.width()) / 2, (kCellH - size.height()) / 2));
    } else {
        // Larger than a cell: shown whole, scaled down.
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter d(&drawn);
        art.DrawAt(d, QPoint(1, 1));
        d.end();
        // The larger drawing is first drawn on a transparent image of its measured size, then
        // scaled into 116 x 86 keeping its aspect ratio, so a 300 x 100 drawing becomes 116 wide
        // with at least a two-pixel margin.
        const QImage small
            = drawn.scaled(kCellW - 4, kCellH - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage((kCellW - small.width()) / 2, (kCellH - small.height()) / 2, small);
    }
    return thumb;
}

TArtTextPresets LoadArtTextPresets(const QString &path)
{
    // Kept for the run per file and its time stamp: drawing every preset takes a while.
    static QHash<QString, TArtTextPresets> cache;
    const QFileInfo info(path);
    TArtTextPresets result;
    if (!info.isFile())
        return result;
    // The key joins the absolute path, the modification time and the size, so an edited file is
    // read again.
    const QString key = info.absoluteFilePath() + QLatin1Char('|')
        + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
        + QString::number(info.size());
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // Set once the file exists, even if it cannot be opened or parsed; such a file caches an empty
    // list and the gallery opens with no presets rather than the missing-file message.
    result.exists = true;
    QFile file(path);
    pugi::xml_document doc;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (doc.load_buffer(bytes.constData(), size_t(bytes.size()))
            && QString::fromUtf8(doc.document_element().name()) == QLatin1String("Template")) {
            for (pugi::xml_node node : doc.document_element().children("ArtText")) {
                TArtText art;
                try {
                    art.LoadFromNode(node);
                } catch (const EQuillError &) {
                    // A preset whose texture cannot be read is shown without it.
                }
                // The preset is kept even when loading threw, and a failed thumbnail becomes a
                // blank white cell, so presets and thumbnails stay aligned by index.
                result.presets.append(art);
                QImage thumb;
                try {
                    thumb = ArtTextThumbnail(art);
                } catch (const EQuillError &) {
                    thumb = QImage(kCellW, kCellH, QImage::Format_RGB32);
                    thumb.fill(Qt::white);
                }
                result.thumbnails.append(thumb);
            }
        }
    }
    cache.insert(key, result);
    return result;
}

TfrmArtTextSelector::TfrmArtTextSelector(QWidget *parent)
    : QDialog(parent)
    , m_grid(new TArtGrid)
{
    setObjectName(QStringLiteral("frmArtTextSelector"));
    setWindowTitle(QStringLiteral("WordArt Gallery"));
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_grid);
    scroll->setAlignment(Qt::AlignCenter);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select a WordArt style:")));
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmArtTextSelector::Choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_grid->chosen = [this] { Choose(); };
}

bool TfrmArtTextSelector::LoadLibrary(const QString &path)
{
    m_presets = LoadArtTextPresets(path);
    if (!m_presets.exists) {
        ShowMessageBox(QStringLiteral("Art Text template file does not exists! "));
        return false;
    }
    // Set again after every load because the assignment above replaces the list the grid reads.
    m_grid->thumbs = &m_presets.thumbnails;
    m_grid->count = Count();
    m_grid->resizeToCells();
    // At most four rows are shown and the scroll area takes the rest: 20 presets make 5 rows, 456
    // high, capped to 4 * 91 + 1 = 365.
    resize(m_grid->width() + 40, std::min(m_grid->height(), 4 * (kCellH + 1) + 1) + 110);
    return true;
}

void TfrmArtTextSelector::FocusCell(int index)
{
    m_grid->focus = index;
    m_grid->update();
}

int TfrmArtTextSelector::FocusedCell() const
{
    return m_grid->focus;
}

bool TfrmArtTextSelector::Choose()
{
    const int cell = m_grid->focus;
    if (cell < 0 || cell >= Count())
        return false; // an empty cell: the gallery stays open
    m_chosen = cell;
    accept();
    return true;
}
