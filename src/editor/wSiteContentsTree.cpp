/*
 * Sets up and fills the one-root trees of the contents panel. Every change the code itself makes
 * runs with m_guard raised, so handlers that check guarded() can tell it from the user's doing.
 * selectionCommand vets each user selection through canSelect, and TNameDelegate passes a finished
 * rename on through edited instead of storing it.
 */
#include "wSiteContentsTree.h"

#include <QLineEdit>

TContentsTree::TContentsTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemsExpandable(false);
    setRootIsDecorated(false);
    setExpandsOnDoubleClick(false);
    // Renaming starts only from the edit key or a click on the already selected item;
    // double-clicks neither rename nor collapse.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Collapsing is refused, whatever asks for it.
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) { item->setExpanded(true); });
}

QTreeWidgetItem *TContentsTree::selectedChild() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    // The root is the one item without a parent, so a selected root counts as no selection.
    if (items.isEmpty() || !items.first()->parent())
        return nullptr;
    return items.first();
}

void TContentsTree::selectQuietly(QTreeWidgetItem *item)
{
    // The earlier value is restored rather than cleared, so a call made while another guarded step
    // runs keeps the outer guard up.
    const bool was = m_guard;
    m_guard = true;
    if (item)
        setCurrentItem(item);
    else
        clearSelection();
    m_guard = was;
}

QTreeWidgetItem *TContentsTree::reset(const QString &rootText)
{
    const bool was = m_guard;
    m_guard = true;
    clear();
    auto *root = new QTreeWidgetItem(this, QStringList(rootText));
    // Enabled only, not selectable or editable, so the root can never be chosen or renamed.
    root->setFlags(Qt::ItemIsEnabled);
    root->setExpanded(true);
    m_guard = was;
    return root;
}

QTreeWidgetItem *TContentsTree::addChild(const QString &text, bool first)
{
    QTreeWidgetItem *parent = root();
    if (!parent)
        return nullptr;
    auto *item = new QTreeWidgetItem(QStringList(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    const bool was = m_guard;
    m_guard = true;
    if (first)
        parent->insertChild(0, item);
    else
        parent->addChild(item);
    parent->setExpanded(true);
    m_guard = was;
    return item;
}

void TContentsTree::empty()
{
    const bool was = m_guard;
    m_guard = true;
    clear();
    m_guard = was;
}

void TContentsTree::removeChild(int index)
{
    QTreeWidgetItem *parent = root();
    if (!parent || index < 0 || index >= parent->childCount())
        return;
    const bool was = m_guard;
    m_guard = true;
    delete parent->takeChild(index);
    m_guard = was;
}

QItemSelectionModel::SelectionFlags TContentsTree::selectionCommand(const QModelIndex &index,
                                                                    const QEvent *event) const
{
    // With no canSelect set, every item may be selected; NoUpdate leaves the current selection as
    // it was.
    if (index.isValid() && canSelect && !canSelect(itemFromIndex(index)))
        return QItemSelectionModel::NoUpdate;
    return QTreeWidget::selectionCommand(index, event);
}

void TNameDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    // The model is never written here, so the node keeps its old text until the panel decides.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        emit edited(QPersistentModelIndex(index), line->text());
}
