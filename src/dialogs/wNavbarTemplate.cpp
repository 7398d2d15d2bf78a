/*
 * Runs the dialog that picks a navigation bar style and one of its looks. LoadLibrary fills the
 * tree with categories as bold, unselectable lines and their styles beneath them. Choosing a style
 * draws its preview picture on TNavSheet along with the rectangles of its looks. A click on a
 * rectangle chooses that look, and a double click also accepts the dialog. m_style points into
 * m_library's categories and is reset on each load.
 */
#include "wNavbarTemplate.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

// The preview sheet: the style's picture centred across the width, its top at 15, and a red
// frame around the chosen look.
class TNavSheet : public QWidget
{
public:
    // Called with the click point in sheet coordinates and true for a double click.
    std::function<void(QPoint, bool)> clicked;

    void setSheet(const QImage &sheet, const QList<QRect> &looks)
    {
        m_sheet = sheet;
        m_looks = looks;
        m_chosen = -1;
        // The sheet keeps at least 10 pixels beside the picture and 15 above and below it. The
        // origin's x is therefore never negative inside the resizable scroll area.
        setMinimumSize(std::max(400, sheet.width() + 20), sheet.height() + 30);
        update();
    }
    void choose(int index)
    {
        m_chosen = index;
        update();
    }
    // The look rectangles are moved by the drawing origin.
    QPoint origin() const { return QPoint((width() - m_sheet.width()) / 2, 15); }
    int lookAt(QPoint p) const
    {
        for (int i = 0; i < m_looks.size(); ++i)
            if (m_looks.at(i).translated(origin()).contains(p))
                return i;
        return -1;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!m_sheet.isNull())
            p.drawImage(origin(), m_sheet);
        if (m_chosen >= 0 && m_chosen < m_looks.size()) {
            p.setPen(QPen(Qt::red, 2));
            p.setBrush(Qt::NoBrush);
            // The frame is drawn 2 pixels outside the look so it does not cover the look's edge.
            p.drawRect(m_looks.at(m_chosen).translated(origin()).adjusted(-2, -2, 2, 2));
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && clicked)
            clicked(e->position().toPoint(), false);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        // A double click comes after a press, so the look is already chosen when the double-click
        // call arrives.
        if (e->button() == Qt::LeftButton && clicked)
            clicked(e->position().toPoint(), true);
    }

private:
    QImage m_sheet;
    QList<QRect> m_looks;
    int m_chosen = -1;
};

TfrmSelectNav::TfrmSelectNav(QWidget *parent)
    : QDialog(parent)
    , tvStyles(new QTreeWidget(this))
    , m_sheet(new TNavSheet)
{
    setObjectName(QStringLiteral("frmSelectNav"));
    setWindowTitle(QStringLiteral("Select Navigation Bar Style"));
    tvStyles->setObjectName(QStringLiteral("tvStyles"));
    tvStyles->setHeaderHidden(true);
    tvStyles->setItemsExpandable(false);
    tvStyles->setRootIsDecorated(false);
    tvStyles->setFixedWidth(180);
    auto *scroll = new QScrollArea(this);
    // The scroll area takes ownership of the sheet, which was created without a parent.
    scroll->setWidget(m_sheet);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Base);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *row = new QHBoxLayout;
    row->addWidget(tvStyles);
    row->addWidget(scroll, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    resize(720, 420);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tvStyles, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { tvStylesChange(item); });
    m_sheet->clicked = [this](QPoint p, bool twice) { sheetClicked(p, twice); };
}

void TfrmSelectNav::LoadLibrary(const QString &path)
{
    tvStyles->clear();
    // The old style pointer is cleared before Load replaces the categories it points into.
    m_style = nullptr;
    m_look = -1;
    m_library.Load(path);
    for (const TNavCategory &c : m_library.Categories()) {
        auto *top = new QTreeWidgetItem(tvStyles, {c.name});
        // Category lines can be neither selected nor collapsed.
        top->setFlags(Qt::ItemIsEnabled);
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        for (const TNavStyle &s : c.styles)
            new QTreeWidgetItem(top, {s.name});
    }
    tvStyles->expandAll();
    // The first style of the first category starts out chosen, which shows its preview.
    if (tvStyles->topLevelItemCount() > 0 && tvStyles->topLevelItem(0)->childCount() > 0)
        tvStyles->setCurrentItem(tvStyles->topLevelItem(0)->child(0));
}

void TfrmSelectNav::tvStylesChange(QTreeWidgetItem *item)
{
    // A null item, as during clear, or a category line has no style behind it.
    if (!item || !item->parent())
        return;
    const int c = tvStyles->indexOfTopLevelItem(item->parent());
    const int s = item->parent()->indexOfChild(item);
    m_style = &m_library.Categories().at(c).styles.at(s);
    QList<QRect> rects;
    for (const TNavLook &look : m_style->looks)
        rects.append(look.mask);
    m_sheet->setSheet(TNavStyleLibrary::Preview(*m_style), rects);
    // A style with no looks leaves no look chosen.
    SelectLook(0);
}

void TfrmSelectNav::SelectStyle(const QString &name)
{
    for (int c = 0; c < tvStyles->topLevelItemCount(); ++c) {
        QTreeWidgetItem *top = tvStyles->topLevelItem(c);
        for (int s = 0; s < top->childCount(); ++s)
            if (top->child(s)->text(0).compare(name, Qt::CaseInsensitive) == 0) {
                tvStyles->setCurrentItem(top->child(s));
                // The first case-insensitive match is used. With no match, the current style
                // stays.
                return;
            }
    }
}

void TfrmSelectNav::SelectLook(int index)
{
    if (!m_style || index < 0 || index >= m_style->looks.size()) {
        m_look = -1;
        m_sheet->choose(-1);
        return;
    }
    m_look = index;
    m_sheet->choose(index);
}

void TfrmSelectNav::Preselect(const QString &styleName, const QString &lookId)
{
    if (styleName.isEmpty())
        return;
    SelectStyle(styleName);
    if (!m_style)
        return;
    for (int i = 0; i < m_style->looks.size(); ++i)
        if (m_style->looks.at(i).id == lookId)
            SelectLook(i);
}

const TNavLook *TfrmSelectNav::ChosenLook() const
{
    // Null when no style is shown or no look is chosen.
    if (!m_style || m_look < 0 || m_look >= m_style->looks.size())
        return nullptr;
    return &m_style->looks.at(m_look);
}

void TfrmSelectNav::sheetClicked(QPoint point, bool twice)
{
    const int look = m_sheet->lookAt(point);
    // Clicks outside every look are ignored, even double clicks.
    if (look < 0)
        return;
    SelectLook(look);
    if (twice)
        accept();
}
