#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>

// A tree of the "Site Contents" panel: one root with one level of children, row selection,
// no collapsing, and a say over every selection the user tries (the page root, or a page
// change while the view is busy, is refused before anything changes).
class TContentsTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TContentsTree(QWidget *parent = nullptr);

    // Asked before the user's click or key selects item; false refuses.
    std::function<bool(QTreeWidgetItem *item)> canSelect;

    QTreeWidgetItem *root() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }
    // The selected child of the root, or none (the root or nothing selected).
    QTreeWidgetItem *selectedChild() const;
    // Selects item without the change handlers reacting (guarded()).
    void selectQuietly(QTreeWidgetItem *item);
    bool guarded() const { return m_guard; }

    // Clears and makes the root, expanded.
    QTreeWidgetItem *reset(const QString &rootText);
    QTreeWidgetItem *addChild(const QString &text, bool first = false);
    // No root, no nodes (no site or no page).
    void empty();
    // Deletes the root's child at index without the change handlers reacting.
    void removeChild(int index);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    bool m_guard = false;
};

// Ends an in-place rename by handing the text to the panel (after the editor has closed, so
// that a message box cannot re-enter the edit) instead of writing it into the node.
class TNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

signals:
    void edited(const QPersistentModelIndex &index, const QString &text) const;
};
