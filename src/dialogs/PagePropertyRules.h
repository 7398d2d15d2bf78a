#pragma once

#include "gwCommonFunc.h"

#include <QString>
#include <QStringList>

class TXMLWebPage;

// Everything the "Page Properties" dialog shows, filled from the page and written back on OK.
struct TPagePropertyValues
{
    // Meta Tags
    QString title, author, keywords, description;
    bool noGenerator = false;
    // Background
    bool useImage = false;
    QString image;
    bool fixed = false;
    bool useMusic = false;
    QString music;
    bool loopForever = true;
    int loops = 1;
    // Appearance
    int align = 0;
    TColor text = kNoColor, background = kNoColor, link = kNoColor, visited = kNoColor,
           active = kNoColor;
    int charsetItem = 1; // "User Define", "Ansi", "UTF8"
    QString charsetCode = QStringLiteral("ISO-8859-1");
    // Special Effects: one slot per event; the event shown (-1 before the first)
    int effect[4] = {};
    int duration[4] = {};
    int event = -1;
    int shownEffect = 0;
    int shownDuration = 0;
    bool noImageToolbar = false;
    // Header
    QString headCode, bodyCode;
    bool protect = false;
    // The password box starts empty: only a newly typed password replaces the stored one.
    QString newPassword;
    bool hasStoredPassword = false;
    bool removePassword = false;
    QString failedLink;
};

// The rules of "Page Properties": start values, the effect slots, the character set table,
// the enabling rules and the write-back.
class TPagePropertyRules
{
public:
    static TPagePropertyValues Load(const TXMLWebPage &page);
    static void Write(TPagePropertyValues values, TXMLWebPage &page);

    // The event list switched: the shown effect and duration go into the slot of the event
    // shown until now, then the new event's slot is shown.
    static void SelectEvent(TPagePropertyValues &values, int event);
    // A character set item chosen: the code field shows the table's code (kept as typed for
    // "User Define").
    static void SelectCharset(TPagePropertyValues &values, int item);
    static bool CodeFieldEnabled(const TPagePropertyValues &v) { return v.charsetItem == 0; }
    static bool LoopEnabled(const TPagePropertyValues &v) { return v.useMusic && !v.loopForever; }
    static bool DurationEnabled(const TPagePropertyValues &v) { return v.shownEffect != 0; }

    static const QStringList &Effects();
    static const QStringList &Events();
    static const QStringList &Charsets();
    // The colour a "Default Color" button shows for each of the five colours.
    static TColor DefaultShown(int colourIndex);
};
