#pragma once

#include <QImage>
#include <QString>

// A picture that arrived through the clipboard, saved as paste.jpg, paste1.jpg ... in folder
// under a name nobody else took meanwhile; empty when it could not be written. The page and
// the text editor keep pasted pictures in the user folder's Import/ this way.
QString SavePastedPicture(const QImage &image, const QString &folder);
