#pragma once

#include <QImage>
#include <QString>

// The still picture that stands for a Flash movie in the editing view. No Flash player exists
// to draw the first frame, so this is a neutral panel of the frame size with the movie's file
// name, frame size and file size on it. The same input always gives the same picture.
QImage DrawFlashStill(const QString &fileName, qint64 fileSize, int width, int height);
