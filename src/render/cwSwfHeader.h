#pragma once

#include <QByteArray>
#include <QString>

// The frame size of a Flash movie, read from its SWF header: "FWS" for a plain movie, "CWS"
// for one whose data after the eighth byte is zlib-compressed (only the few bytes of the frame
// rectangle are inflated). Movies of other signatures, cut short or with a frame size outside
// 1 .. 8192 pixels a side are refused.
struct TSwfHeader
{
    int version = 0;
    bool compressed = false;
    int width = 0; // pixels: the frame rectangle's twips / 20
    int height = 0;
};

// head: the file's first bytes (the whole file or at least its header).
bool ParseSwfHeader(const QByteArray &head, TSwfHeader &header);
// False when the file cannot be read or is not a Flash movie.
bool ReadSwfHeader(const QString &path, TSwfHeader &header);
