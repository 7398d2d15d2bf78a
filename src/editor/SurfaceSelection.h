#pragma once

#include <QList>
#include <QPoint>
#include <QString>

class TEditingView;
class TXMLWebComponent;
class TXMLWebPage;

// One selected element or group partner (TSelectObject): its geometry when the entry was
// made or last committed, which every drag starts from, and whether it is locked.
struct TSelectObject
{
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Locked = false;
    TXMLWebComponent *Element = nullptr;
    QString Id;
    QString TagName = QStringLiteral("DIV");
};

// The selection list and the group-partner list, with the marks they put on the view.
// An element is in at most one of the two lists.
class TSurfaceSelection
{
public:
    TSurfaceSelection(TEditingView &view)
        : m_view(view)
    {}
    void setPage(TXMLWebPage *page) { m_page = page; }

    const QList<TSelectObject> &selected() const { return m_selected; }
    const QList<TSelectObject> &partners() const { return m_partners; }
    QList<TSelectObject> &selected() { return m_selected; }
    QList<TSelectObject> &partners() { return m_partners; }
    bool isEmpty() const { return m_selected.isEmpty(); }
    int count() const { return int(m_selected.size()); }
    bool isSelected(const QString &id) const;

    // Appends the element shown under this id; marks its group partners.
    void selectOverlay(const QString &id);
    // Removes the element from the selection, and the partners only it had brought in.
    void deselectOverlay(const QString &id);
    void clear();
    void markGroupOf(const TXMLWebComponent &element);

    // The smallest Left and Top over both lists (the anchor of a move).
    QPoint anchor() const;
    // Every selected entry is locked (and there is at least one).
    bool allLocked() const;

private:
    TSelectObject entryFor(const QString &id) const;
    void unmark(const TSelectObject &e, bool wasSelected);

    TEditingView &m_view;
    TXMLWebPage *m_page = nullptr;
    QList<TSelectObject> m_selected;
    QList<TSelectObject> m_partners;
};
