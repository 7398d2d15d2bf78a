/*
 * Reads hex pairs at positions 1, 3 and 5 into 0x00bbggrr; text under seven characters or
 * "transparent" gives kNoColor.
 */
#include "gwRenderColor.h"

std::uint32_t ColorTextToRef(const QString &text)
{
    if (text.size() <= 6 || text == QLatin1String("transparent"))
        return kNoColor;
    const QString t = text.toLower();
    auto channel = [&](int at) { return std::uint32_t(t.mid(at, 2).toUInt(nullptr, 16)); };
    return channel(1) | (channel(3) << 8) | (channel(5) << 16);
}
