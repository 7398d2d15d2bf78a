#pragma once

// Base64 decoding of stored bytes as they are (a project's attribute as it sits in the
// document), without a round trip through QString.

#include <QByteArray>
#include <QByteArrayView>

// Bytes outside the alphabet (line breaks, "=", UTF-8 sequences) are skipped, as
// QByteArray::fromBase64 and Base64TextToBytes skip them.
QByteArray Base64ToBytes(QByteArrayView text);
