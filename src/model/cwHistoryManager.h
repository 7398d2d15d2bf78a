#pragma once

#include <QString>

#include <vector>

class TXMLWebPage;

// One recorded step of a page's history.
struct THistoryRecord
{
    QString caption;
    int kind = 2;
    QString file; // the snapshot: an XML file whose document element is a copy of the page
};

// The undo/redo history of one page: a linear list of snapshots of the whole `page` element,
// kept as files in the work folder, with a current position. Recording after some undos
// drops the steps ahead. It also remembers which step matches the saved project, so that the
// editor can tell whether the page changed since the last save.
class THistoryManage
{
public:
    THistoryManage();
    ~THistoryManage();

    // Records the page's current state as a new step after the current one.
    void Add(const QString &caption, int kind, TXMLWebPage &page);
    // Move one step back (forward) and put that snapshot in place of the page's element; the
    // page record is bound to the restored element and its element list re-read. Each returns
    // whether a further undo (redo) is possible; nothing happens when none is possible.
    bool Undo(TXMLWebPage &page);
    bool Redo(TXMLWebPage &page);
    bool CanUndo() const;
    bool CanRedo() const;
    // Drops all steps (the snapshot files stay until the work folder goes).
    void Clear();

    int Count() const { return int(m_steps.size()); }
    int Current() const { return m_current; }
    const THistoryRecord &Record(int position) const { return m_steps.at(size_t(position)); }

    // The page as it is now is what the project file holds (after a save or a load).
    void MarkSaved();
    // Whether the current step differs from the saved one.
    bool IsModified() const;

private:
    void Restore(TXMLWebPage &page, const THistoryRecord &step);

    std::vector<THistoryRecord> m_steps;
    int m_current = 0;
    int m_saved = -1;           // step matching the saved project, -1 when none does
    bool m_savedBeforeFirst = false; // saved while empty: the first step is the saved state
};
