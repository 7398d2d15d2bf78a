/*
 * Rejects picture sizes outside 0 to kMaxPictureSide by throwing EPictureTooLarge, and collects
 * picture problems in the innermost live TPictureProblemLog. Each log's constructor makes it
 * current and remembers the one before, and its destructor restores that one. Logs must therefore
 * end in reverse order of creation.
 */
#include "gwPictureLimits.h"

#include "dwWebComponent.h"

#include <QStringList>

namespace {
TPictureProblemLog *g_log = nullptr;
} // namespace

void CheckPictureSize(long long width, long long height)
{
    // Negative sizes get their own message and are checked before the upper limit.
    if (width < 0 || height < 0)
        throw EPictureTooLarge(QStringLiteral("The picture would be %1 x %2 pixels; a picture "
                                              "needs a size from 0 to %3 pixels a side.")
                                   .arg(width)
                                   .arg(height)
                                   .arg(kMaxPictureSide));
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        throw EPictureTooLarge(QStringLiteral("The picture would be %1 x %2 pixels; pictures are "
                                              "limited to %3 x %3 pixels.")
                                   .arg(width)
                                   .arg(height)
                                   .arg(kMaxPictureSide));
}

QString TPictureProblem::Text() const
{
    return QStringLiteral("%1: %2: %3").arg(page, element, message);
}

TPictureProblemLog::TPictureProblemLog()
    : m_outer(g_log)
{
    g_log = this;
}

TPictureProblemLog::~TPictureProblemLog()
{
    g_log = m_outer;
}

QStringList TPictureProblemLog::Texts() const
{
    QStringList texts;
    for (const TPictureProblem &problem : m_problems)
        texts.append(problem.Text());
    return texts;
}

void ReportPictureProblem(const TXMLWebComponent &element, const QString &message)
{
    // With no live log, problems are dropped.
    if (!g_log)
        return;
    TPictureProblem problem;
    // An unbound element leaves page and element empty.
    if (element.IsBound()) {
        problem.element = element.Id();
        // Component -> body -> page.
        problem.page
            = QString::fromUtf8(element.Node().parent().parent().attribute("name").value());
    }
    problem.message = message;
    // The full text is the key, so the same message for the same element and page is kept only
    // once.
    if (!g_log->m_seen.contains(problem.Text())) {
        g_log->m_seen.insert(problem.Text());
        g_log->m_problems.append(problem);
    }
}
