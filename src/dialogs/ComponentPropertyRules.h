#pragma once

#include "NameValueList.h"
#include "gwCommonFunc.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TXMLWebComponent;
class TXMLWebPage;

// The tabs of the element "Properties" dialog besides "General".
enum TPropertyTab {
    ptGeneral,
    ptColorsBorders,
    ptConvertToImage,
    ptImage,
    ptFlash,
    ptMarquee,
    ptHorizontalRule,
    ptHtmlCode,
    ptForm,
    ptBookmark,
    ptPlugIn,
    ptParameters,
    ptTabCount
};

// Every value the dialog's controls hold, filled from the element and written back on OK.
struct TComponentPropertyValues
{
    int kind = 0;
    // General (as typed)
    QString left, top, width, height;
    // Colors and Borders
    int borderStyle = 0; // "none", "solid", "double", "groove", "ridge", "inset", ...
    int borderWidth = 3;
    TColor borderColour = RGBColor(128, 128, 128);
    TColor fillColour = kNoColor;
    bool outlinePage = false; // shapes: "With Outline" instead of the border style list
    bool outline = false;
    int fillStyle = 0; // 0 solid, -1 picture, else a gradient style
    TColor fromColour = RGBColor(255, 255, 255);
    TColor toColour = RGBColor(128, 128, 128);
    QString fillPicture;
    int fillMode = 0; // 0 tiled, 1 stretched
    int radius = 20;
    // text, table
    bool txtToPic = false;
    QString alt;
    // image, image button, flash: the file, the export name and its check box
    QString file;
    bool exportChecked = false;
    QString exportName;
    int chosenWidth = 0, chosenHeight = 0; // measured by "Browse..."
    int originWidth = 0, originHeight = 0;
    // flash
    int wmode = 0;
    bool loop = false;
    bool autoplay = false;
    QString flashVars;
    // marquee
    int behavior = 0; // scroll, alternate, slide
    int direction = 0; // Left, Right, Up, Down
    int scrollDelay = 85;
    int scrollAmount = 6;
    int loopCount = -1;
    // hr
    int hrSize = 2;
    bool shading = true;
    TColor ruleColour = kNoColor;
    bool usingImage = false;
    // html
    bool noLimit = false;
    // form and fields
    int formType = 0;
    QString formName;
    QString formTarget;
    QString action;
    int method = 0; // GET, POST
    QString enctype;
    QList<QPair<QString, QString>> pageForms; // (element id, form name)
    int belongsTo = -1;
    QString formValue;
    int buttonType = 0;
    QString maxLength;
    int inputType = 0;
    bool checked = false;
    TNameValueList options;
    // bookmark
    QString bookName;
    // embed
    QString noembed;
    QString pluginAddress;
    bool hideEmbed = false;
    bool autoStart = false;
    bool embedLoop = false;
    TNameValueList params;
    bool showControlsShown = false;
    bool showControls = false;
    int embedType = 0;

    bool shown[ptTabCount] = {};
    TPropertyTab front = ptGeneral;
};

// The rules of the element "Properties" dialog: which tabs a kind shows, the start values
// read from the element, the checks before OK and the write-back.
class TComponentPropertyRules
{
public:
    // False for kinds that have no properties dialog (0, 1, above 21).
    static bool HasDialog(int kind);
    // Fills the values from the element; page gives the form list of a form field.
    static TComponentPropertyValues Load(const TXMLWebComponent &element, const TXMLWebPage *page);
    // Checks before OK: export names are reduced to one clean file name. Returns the message
    // to show when a name had to change (the values then hold the cleaned name), else empty.
    static QString CheckValues(TComponentPropertyValues &values);
    // Writes the values into the element. The Flash movie itself is applied by the caller.
    static void Write(const TComponentPropertyValues &values, TXMLWebComponent &element);

    static const QStringList &BorderStyles();
    static const QStringList &Behaviors();
    static const QStringList &Directions();
    static const QStringList &Wmodes();
};
