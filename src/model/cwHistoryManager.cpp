/*
 * Keeps the page's undo history as numbered snapshot files. Add writes the page element to a new
 * file and records it after the current step. Undo and Redo parse a neighbouring step's file and
 * swap it in for the page element. The saved-step markers let IsModified compare the current
 * position with the last save. m_current indexes m_steps whenever steps exist; m_saved is -1 or a
 * step index.
 */
#include "cwHistoryManager.h"

#include "dwWebPage.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwSafeFiles.h"

#include <QFile>

#include <atomic>

namespace {

// Snapshot names carry the page id (reduced to safe characters) and a number that never
// repeats in this run, so pages whose names or ids share a prefix never meet.
QString SnapshotPath(const QString &pageId)
{
    // Static and atomic, so numbers stay unique across all pages and threads for the life of the
    // process. For example, id "p/1" with the counter at 4 gives the folder followed by mhp_1_4.
    static std::atomic<quint64> counter {0};
    QString folder = WorkFolder();
    if (folder.isEmpty())
        folder = MakeWorkFolder();
    QString safeId;
    safeId.reserve(pageId.size());
    for (QChar ch : pageId)
        safeId.append(ch.isLetterOrNumber() && ch.unicode() < 0x80 ? ch : QChar(u'_'));
    return folder + QStringLiteral("mh") + safeId + u'_' + QString::number(counter++);
}

} // namespace

THistoryManage::THistoryManage() = default;
THistoryManage::~THistoryManage() = default;

void THistoryManage::Add(const QString &caption, int kind, TXMLWebPage &page)
{
    THistoryRecord step;
    step.caption = caption;
    step.kind = kind;
    step.file = SnapshotPath(page.Id());

    pugi::xml_document snapshot;
    snapshot.append_copy(page.Node());
    // Checked to the last byte (a full disk must not leave a cut snapshot to undo to); not
    // synced, the work folder goes at exit.
    TAtomicFile file(step.file, wmScratch);
    // The file is written before m_steps changes, so a thrown error leaves the history as it was.
    if (!file.open() || !QuillXml::WriteXml(snapshot, file.device()) || !file.commit())
        throw EQuillError(QStringLiteral("Cannot write the history snapshot %1. %2")
                              .arg(step.file, file.errorString()));

    // Example: with five steps and current 1, the new step goes to position 2, steps 2 to 4 are
    // dropped, and the size becomes 3. A saved marker of 3 is cleared; a marker of 1 stays.
    const int position = m_steps.empty() ? 0 : m_current + 1;
    m_steps.resize(size_t(position));
    m_steps.push_back(std::move(step));
    m_current = position;
    // A save made while the history was empty makes this first step the saved state.
    if (m_savedBeforeFirst && position == 0)
        m_saved = 0;
    else if (m_saved >= position)
        m_saved = -1; // the saved step was discarded
    m_savedBeforeFirst = false;
}

bool THistoryManage::CanUndo() const
{
    return m_current >= 1 && !m_steps.empty();
}

bool THistoryManage::CanRedo() const
{
    return m_current >= 0 && m_current < int(m_steps.size()) - 1;
}

bool THistoryManage::Undo(TXMLWebPage &page)
{
    if (CanUndo()) {
        // Restoring before moving keeps m_current on the old step if reading the snapshot throws.
        Restore(page, m_steps[size_t(m_current - 1)]);
        --m_current;
    }
    return CanUndo();
}

bool THistoryManage::Redo(TXMLWebPage &page)
{
    if (CanRedo()) {
        Restore(page, m_steps[size_t(m_current + 1)]);
        ++m_current;
    }
    return CanRedo();
}

void THistoryManage::Clear()
{
    m_steps.clear();
    m_current = 0;
    m_saved = -1;
    m_savedBeforeFirst = false;
}

void THistoryManage::MarkSaved()
{
    if (m_steps.empty()) {
        m_savedBeforeFirst = true;
        m_saved = -1;
    } else {
        m_saved = m_current;
    }
}

bool THistoryManage::IsModified() const
{
    // Without steps, only a save made while the history was empty counts as unmodified.
    if (m_steps.empty())
        return !m_savedBeforeFirst;
    return m_saved != m_current;
}

void THistoryManage::Restore(TXMLWebPage &page, const THistoryRecord &step)
{
    QFile file(step.file);
    if (!file.open(QIODevice::ReadOnly))
        throw EQuillError(QStringLiteral("Cannot read the history snapshot ") + step.file);
    const QByteArray data = file.readAll();
    pugi::xml_document snapshot;
    const pugi::xml_parse_result parsed
        = snapshot.load_buffer(data.constData(), size_t(data.size()),
                               pugi::parse_default | pugi::parse_comments, pugi::encoding_utf8);
    pugi::xml_node element = snapshot.document_element();
    if (!parsed || !element)
        throw EQuillError(QStringLiteral("Cannot read the history snapshot ") + step.file);
    // ReplaceChild copies the snapshot element into the page's document at the old element's
    // position, and SetNode binds the record to that copy.
    page.SetNode(QuillXml::ReplaceChild(page.Node(), element));
}
