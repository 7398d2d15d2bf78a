#pragma once

#include <QImage>
#include <QString>

// Reading pictures: sizes straight from the file header, pixels through Qt's image readers.
// Formats are recognised by content, so a picture with the wrong extension still reads.

// Width and height from the header of a GIF, JPEG, PNG, BMP, ICO, EMF or (placeable) WMF
// file, without decoding it; other formats Qt reads are asked for their size. False when the
// file is missing or is not a picture whose size can be told.
bool ReadPictureSize(const QString &path, int &width, int &height);

// The picture's pixels. Throws EQuillError naming the file when it cannot be decoded.
QImage LoadPicture(const QString &path);

// True when the file's content is a GIF picture.
bool IsGifPicture(const QString &path);
