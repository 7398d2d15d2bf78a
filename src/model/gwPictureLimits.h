#pragma once

// Limits on the pictures the program draws from a project (shapes, art text, navigation bar
// buttons, text shown as a picture), and the record of the pictures a run could not make.
// Project files are untrusted: a size read from one is checked before anything is allocated.

#include "gwErrors.h"

#include <QList>
#include <QSet>
#include <QString>

class TXMLWebComponent;

// The largest picture side drawn, in pixels. 8192 x 8192 is 256 MB as 32-bit pixels.
constexpr int kMaxPictureSide = 8192;

// A picture that would exceed kMaxPictureSide on a side.
class EPictureTooLarge : public EQuillError
{
public:
    using EQuillError::EQuillError;
};

// Throws EPictureTooLarge when width or height (a drawn picture's size; may be computed from
// the project and so be anything) is beyond kMaxPictureSide.
void CheckPictureSize(long long width, long long height);

// A picture a page refers to that could not be made; a placeholder stands in its place.
struct TPictureProblem
{
    QString page; // the page's name
    QString element; // the element's id
    QString message;
    QString Text() const; // "page: element: message"
};

// Collects the problems reported while it lives (an export, a preview, a publication writing
// its pages). Runs may nest; a problem goes to the innermost log. Without any log (the
// editor, which shows a placeholder with the message itself) a problem is dropped.
class TPictureProblemLog
{
public:
    TPictureProblemLog();
    ~TPictureProblemLog();
    TPictureProblemLog(const TPictureProblemLog &) = delete;
    TPictureProblemLog &operator=(const TPictureProblemLog &) = delete;

    const QList<TPictureProblem> &Problems() const { return m_problems; }
    QStringList Texts() const;

private:
    friend void ReportPictureProblem(const TXMLWebComponent &, const QString &);
    QList<TPictureProblem> m_problems;
    QSet<QString> m_seen;
    TPictureProblemLog *m_outer;
};

// Records that element's picture could not be made, once per element and message.
void ReportPictureProblem(const TXMLWebComponent &element, const QString &message);
