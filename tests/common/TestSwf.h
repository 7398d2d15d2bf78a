// Flash movie headers made in tests: a frame rectangle in twips, plain (FWS) or with the data
// after the eighth byte zlib-compressed (CWS).
#pragma once

#include <QByteArray>
#include <QtEndian>

inline QByteArray SwfRect(int nbits, qint64 xMin, qint64 xMax, qint64 yMin, qint64 yMax)
{
    QByteArray out;
    quint32 acc = 0;
    int used = 0;
    auto put = [&](qint64 value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            acc = (acc << 1) | quint32((value >> i) & 1);
            if (++used == 8) {
                out.append(char(acc));
                acc = 0;
                used = 0;
            }
        }
    };
    put(nbits, 5);
    for (qint64 v : {xMin, xMax, yMin, yMax})
        put(v, nbits);
    if (used > 0)
        out.append(char(acc << (8 - used)));
    return out;
}

// A whole small movie: header, frame rectangle, rate, count and an end tag.
inline QByteArray MakeSwf(int width, int height, bool compressed, int nbits = 16)
{
    QByteArray body = SwfRect(nbits, 0, qint64(width) * 20, 0, qint64(height) * 20);
    body += QByteArray("\x00\x18\x01\x00\x00\x00", 6);
    QByteArray out(compressed ? "CWS" : "FWS");
    out.append(char(6));
    char length[4];
    qToLittleEndian<quint32>(quint32(8 + body.size()), length);
    out.append(length, 4);
    // qCompress puts the length in front of the zlib stream.
    out += compressed ? qCompress(body).mid(4) : body;
    return out;
}
