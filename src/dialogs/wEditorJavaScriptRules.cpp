/*
 * Holds the logic of the script chooser without widgets: it loads a library of script entries,
 * binds one record (an owned copy built from a chosen entry, or an element being edited), and
 * fills the public parameter fields from that record. PreviewScript turns the record's script plus
 * those fields into HTML; BuildPreview writes it as a page into the preview folder, copying or
 * decoding any pictures it needs there. Confirm writes the fields back as attributes. LoadLibrary
 * or EditScript must run before ChooseEntry, preview or confirm have a record to act on.
 * FillScriptElement and InsertedScriptSize turn a confirmed record into a new page element.
 */
#include "wEditorJavaScriptRules.h"

#include "cwPublishRun.h"
#include "dwWebComponent.h"
#include "gwErrors.h"
#include "gwLinks.h"
#include "gwSafeFiles.h"

#include <QImageReader>
#include <QSize>

#include <cstring>

namespace {

// The first entry of each list is "Default", so a control index of 0 means no font or size is
// written into the script.
const QStringList kFontNames
    = {kDefaultChoice,           QStringLiteral("Arial"), QStringLiteral("Courier"),
       QStringLiteral("Tahoma"), QStringLiteral("Times"), QStringLiteral("Verdana")};
const QStringList kFontSizes
    = {kDefaultChoice,      QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
       QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};

// The list entry equal to value without regard to case; "Default" for an empty value and the
// empty text (no entry) when none matches.
QString ListEntry(const QStringList &list, const QString &value)
{
    if (value.isEmpty())
        return kDefaultChoice;
    for (const QString &entry : list)
        if (entry.compare(value, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

// The picture's pixel size read without a message; 0 x 0 when it cannot be read.
QSize QuietImageSize(const QString &path)
{
    if (!FileExists(path))
        return {0, 0};
    const QSize size = QImageReader(path).size();
    return size.isValid() ? size : QSize(0, 0);
}

// Escapes HTML special characters so file names and titles can sit inside quoted attribute values
// of the preview markup.
QString Plain(const QString &value)
{
    return value.toHtmlEscaped();
}

} // namespace

TScriptChooserRules::TScriptChooserRules(const QString &previewFolder)
    : m_folder(previewFolder)
{
    // The folder is created up front because the preview page and its pictures are later written
    // into it without further checks.
    ForceDirectories(m_folder);
}

TScriptChooserRules::~TScriptChooserRules() = default;

bool TScriptChooserRules::LoadLibrary(const QString &path)
{
    // Clears every piece of state first, so a failed load leaves an empty list, no record and no
    // chosen entry.
    m_entries.clear();
    m_library.reset();
    BindRecord(nullptr);
    m_chosen = -1;
    if (!FileExists(path))
        return false;
    if (!m_library.load_file(path.toLocal8Bit().constData()))
        return false;
    // Only element children count as entries; comments and text nodes between them are skipped, so
    // entry indexes match EntryNames.
    for (pugi::xml_node entry : m_library.document_element().children())
        if (entry.type() == pugi::node_element)
            m_entries.append(entry);
    return true;
}

QStringList TScriptChooserRules::EntryNames() const
{
    QStringList names;
    for (const pugi::xml_node &entry : m_entries)
        names.append(QString::fromUtf8(entry.attribute("jsname").value()));
    return names;
}

void TScriptChooserRules::BindRecord(TXMLWebComponent *record)
{
    // The owned record is dropped when any other record is bound, including nullptr; binding
    // m_own's own pointer keeps it alive.
    if (record != m_own.get())
        m_own.reset();
    m_record = record;
}

void TScriptChooserRules::ChooseEntry(int index)
{
    // An out-of-range index is ignored and leaves the current record and fields unchanged.
    if (index < 0 || index >= m_entries.size())
        return;
    m_editMode = false;
    m_chosen = index;
    // The chosen entry's node becomes an owned record, which m_record then points at until another
    // record is bound.
    m_own = std::make_unique<TXMLWebComponent>(m_entries.at(index));
    m_record = m_own.get();
    // Each entry starts from the controls' first state.
    lightToBlur = false;
    direction = sdLeft;
    files.clear();
    links.clear();
    titles.clear();
    link.clear();
    linkTarget.clear();
    linkTitle.clear();
    BuildPreview(true);
}

int TScriptChooserRules::Kind() const
{
    // Returns spNone whenever no record is bound, so switches on Kind do nothing before a choice
    // or edit.
    return m_record ? m_record->GetInt("jspaser") : spNone;
}

void TScriptChooserRules::EditScript(TXMLWebComponent &element)
{
    m_editMode = true;
    BindRecord(&element);
    bool defaults = false;
    // Only the fields of the record's kind are read; the others keep their previous values.
    // defaults is set when there is nothing of the user's to show, so the preview falls back to
    // the entry's own parameter.
    switch (Kind()) {
    case spNone:
        defaults = true;
        break;
    case spText:
        text = element.GetAttr("paramdata");
        fontName = ListEntry(kFontNames, element.GetAttr("jsfontname"));
        fontSize = ListEntry(kFontSizes, element.GetAttr("jsfontsize"));
        // An empty colour attribute maps to kNoColor, which the controls show as "Default".
        fontColor = element.GetAttr("jsfontcolor").isEmpty()
            ? kNoColor
            : HtmlToColor(element.GetAttr("jsfontcolor"));
        break;
    case spImage:
        imagePath = element.GetAttr("jsimagesrc");
        defaults = imagePath.isEmpty();
        break;
    case spScrollBar:
        for (int n = 0; n < 7; ++n)
            colorSlots[n] = element.GetAttr(QStringLiteral("color%1").arg(n + 1));
        break;
    case spLinkImage:
        link = element.GetAttr("linkurl");
        linkTarget = element.GetAttr("linktype");
        linkTitle = element.GetAttr("linktitle");
        lightToBlur = element.GetInt("highlightmode") != 0;
        linkImagePath = element.GetAttr("jsimagesrc");
        defaults = linkImagePath.isEmpty();
        break;
    case spScrollImage:
        files = SplitCommaText(element.GetAttr("files"));
        links = SplitCommaText(element.GetAttr("links"));
        titles = SplitCommaText(element.GetAttr("titles"));
        // An empty files attribute always gives an empty list, whatever SplitCommaText returns for
        // empty text.
        if (element.GetAttr("files").isEmpty())
            files.clear();
        // Links and titles are padded to the picture count so index n is valid for all three
        // lists.
        while (links.size() < files.size())
            links.append(QString());
        while (titles.size() < files.size())
            titles.append(QString());
        // Direction is clamped to sdUp..sdRight; for example a stored 7 becomes sdRight (3).
        direction = std::clamp(element.GetInt("direction"), int(sdUp), int(sdRight));
        break;
    default:
        break;
    }
    BuildPreview(defaults);
}

void TScriptChooserRules::AddPictures(const QStringList &paths)
{
    // Links and titles grow with files, keeping the three lists the same length.
    for (const QString &path : paths) {
        files.append(path);
        links.append(QString());
        titles.append(QString());
    }
}

int TScriptChooserRules::RemovePicture(int index)
{
    // For an out-of-range index nothing is removed, but a valid selection is still returned: the
    // last picture, or -1 when there are none.
    if (index < 0 || index >= files.size())
        return files.isEmpty() ? -1 : std::min(index, int(files.size()) - 1);
    files.removeAt(index);
    if (index < links.size())
        links.removeAt(index);
    if (index < titles.size())
        titles.removeAt(index);
    if (files.isEmpty())
        return -1;
    // Example: with 3 pictures, removing index 2 leaves 2 and returns min(2, 1) = 1, the new last
    // picture.
    return std::min(index, int(files.size()) - 1);
}

QString TScriptChooserRules::CopyIntoPreview(const QString &path) const
{
    // Falls back to the bare file name when the source is missing or copying fails, so the preview
    // still gets a name to reference.
    const QString name = ExtractFileName(path);
    if (!FileExists(path))
        return name;
    try {
        const QString target = ConfinedPath(m_folder, name);
        CopyFileAtomic(path, target, wmScratch);
        return ExtractFileName(target);
    } catch (const EQuillError &) {
        return name; // the preview then lacks the picture; nothing else depends on it
    }
}

QString TScriptChooserRules::DecodeDefaultPicture(const QString &data) const
{
    try {
        // The entry's default picture is stored as base64 text; it is written to a freshly
        // generated .gif name in the preview folder. An empty name is returned on failure.
        const QString file = GenerateName(m_folder, QStringLiteral("jsp"), QStringLiteral(".gif"));
        Base64TextToFile(data, file, wmScratch);
        return ExtractFileName(file);
    } catch (const EQuillError &) {
        return QString();
    }
}

QString TScriptChooserRules::PreviewScript(bool defaults)
{
    if (!m_record)
        return QString();
    QString script = m_record->GetAttr("script");
    const QString name = m_record->GetAttr("paramname");
    const QString parameter = m_record->GetAttr("paramdata");
    // Replaces every occurrence of the record's paramname placeholder in the script; with no
    // paramname, the script is left as it is.
    auto replaceName = [&](const QString &by) {
        if (!name.isEmpty())
            script.replace(name, by);
    };
    // In defaults mode the path field is reset to the "Default Image" marker and the entry's
    // encoded picture is used; otherwise the user's picture is copied into the preview folder.
    auto picture = [&](QString &path) {
        QString file;
        if (defaults) {
            path = kDefaultImage;
            file = DecodeDefaultPicture(parameter);
        } else {
            file = CopyIntoPreview(path);
        }
        replaceName(file);
    };
    switch (Kind()) {
    case spText:
        if (defaults) {
            // Defaults restore the entry's own text and reset font name, size and colour to
            // "Default", overwriting what the controls held.
            text = parameter;
            fontName = fontSize = kDefaultChoice;
            fontColor = kNoColor;
        } else {
            // Each font placeholder is filled only when a value other than "Default" is chosen,
            // with a case-insensitive match.
            if (fontName != kDefaultChoice)
                script.replace(QLatin1String("%fontname%"),
                               QLatin1String("face=\"") + fontName + QLatin1Char('"'),
                               Qt::CaseInsensitive);
            if (fontSize != kDefaultChoice)
                script.replace(QLatin1String("%fontsize%"), QLatin1String("size=") + fontSize,
                               Qt::CaseInsensitive);
            if (fontColor != kNoColor)
                script.replace(QLatin1String("%fontcolor%"),
                               QLatin1String("color=") + ColorToHtml(fontColor),
                               Qt::CaseInsensitive);
        }
        replaceName(defaults ? parameter : text);
        break;
    case spImage:
        picture(imagePath);
        break;
    case spScrollBar:
        if (defaults)
            for (int n = 0; n < 7; ++n)
                colorSlots[n] = m_record->GetAttr(QStringLiteral("color%1").arg(n + 1));
        // The slots are substituted as they stand: a '%' in them is never read as a place.
        script
            = FormatPattern(script, QStringList(colorSlots.begin(), colorSlots.end())) + parameter;
        break;
    case spLinkImage:
        // "Light -> Blur" uses the record's second script instead of the first.
        if (lightToBlur)
            script = m_record->GetAttr("script2");
        picture(linkImagePath);
        break;
    case spScrollImage: {
        // With no pictures the preview is empty.
        if (files.isEmpty()) {
            script.clear();
            break;
        }
        // Direction 0 keeps "script"; direction d > 0 uses "script<d+1>", for example sdRight (3)
        // reads "script4".
        if (direction > 0)
            script = m_record->GetAttr(QStringLiteral("script%1").arg(direction + 1));
        const QSize first = QuietImageSize(files.first());
        // Up and down scroll vertically; left and right horizontally.
        const bool vertical = direction < sdLeft;
        QString content;
        for (int n = 0; n < files.size(); ++n) {
            // The preview reads its pictures from its own folder only.
            content += QLatin1String("<img src=\"") + Plain(CopyIntoPreview(files.at(n)))
                + QLatin1String("\" border=0 alt=\"") + Plain(titles.value(n))
                + (vertical ? QLatin1String("\" vspace=\"5\"><br>\r\n")
                            : QLatin1String("\" hspace=\"5\">"));
        }
        // The box is sized from the first picture and capped. Example for a 100 x 40 picture:
        // vertical gives 110 x 80, horizontal gives 200 x 50.
        const int width
            = vertical ? std::min(first.width() + 10, 150) : std::min(first.width() * 2, 250);
        const int height
            = vertical ? std::min(first.height() * 2, 200) : std::min(first.height() + 10, 105);
        // The script is wrapped in a clipped div with id "demo", which the #id# placeholder then
        // refers to.
        script = QStringLiteral("<div id=\"demo\" style=\"overflow:hidden;width:%1;height:%2\">")
                     .arg(width)
                     .arg(height)
            + script + QLatin1String("</div>");
        script.replace(QLatin1String("#id#"), QLatin1String("demo"));
        script.replace(QLatin1String("#content#"), content);
        script.replace(QLatin1String("#tdheight#"), QLatin1String("100%"));
        break;
    }
    default:
        break;
    }
    return script;
}

QString TScriptChooserRules::PreviewFile() const
{
    return IncludeTrailingBackslash(m_folder) + QLatin1String("jspreview.htm");
}

QString TScriptChooserRules::BuildPreview(bool defaults)
{
    const QString page = QLatin1String("<html><body><div>") + PreviewScript(defaults)
        + QLatin1String("</div></body></html>\r\n");
    const QString path = PreviewFile();
    // Returns an empty path when the page cannot be written, so callers can tell whether a preview
    // exists.
    return WriteFileAtomic(path, page.toUtf8(), wmScratch) ? path : QString();
}

bool TScriptChooserRules::Confirm()
{
    if (!m_record)
        return false;
    TXMLWebComponent &r = *m_record;
    switch (Kind()) {
    case spText:
        r.SetAttr("paramdata", text);
        r.SetAttr("jsfontname", fontName == kDefaultChoice ? QString() : fontName);
        r.SetAttr("jsfontsize", fontSize == kDefaultChoice ? QString() : fontSize);
        r.SetAttr("jsfontcolor", ColorToHtml(fontColor));
        break;
    case spImage:
        // The picture is embedded as base64 in paramdata; all three attributes are written only
        // after encoding succeeds, so a failure leaves the element unchanged.
        if (FileExists(imagePath)) {
            try {
                const QString data = FileToBase64Text(imagePath);
                r.SetAttr("jsimagesrc", imagePath);
                r.SetAttr("jspreview", imagePath);
                r.SetAttr("paramdata", data);
            } catch (const EQuillError &) {
                // An unreadable picture is not stored; the element keeps its own.
            }
        }
        break;
    case spScrollBar:
        for (int n = 0; n < 7; ++n)
            r.SetAttr(QStringLiteral("color%1").arg(n + 1), colorSlots[n]);
        break;
    case spLinkImage:
        if (FileExists(linkImagePath)) {
            try {
                const QString data = FileToBase64Text(linkImagePath);
                r.SetAttr("jsimagesrc", linkImagePath);
                r.SetAttr("paramdata", data);
            } catch (const EQuillError &) {
            }
        } else if (linkImagePath == kDefaultImage) {
            r.SetAttr("jsimagesrc", QString());
        }
        r.SetAttr("linkurl", link);
        r.SetAttr("linktype", linkTarget);
        r.SetAttr("linktitle", linkTitle);
        r.SetInt("highlightmode", lightToBlur ? 1 : 0);
        break;
    case spScrollImage:
        // A scrolling picture element needs at least one picture, so the window stays open.
        if (files.isEmpty())
            return false;
        r.SetAttr("files", CommaText(files));
        // Links and titles are cut to the picture count, so extra entries are never stored.
        r.SetAttr("links", CommaText(links.mid(0, files.size())));
        r.SetAttr("titles", CommaText(titles.mid(0, files.size())));
        r.SetInt("direction", direction);
        break;
    default:
        break;
    }
    return true;
}

QSize InsertedScriptSize(const TXMLWebComponent &record)
{
    switch (record.GetInt("jspaser")) {
    case spLinkImage:
        return {0, 0};
    case spScrollImage: {
        const QStringList files = SplitCommaText(record.GetAttr("files"));
        const QSize first = files.isEmpty() ? QSize(0, 0) : QuietImageSize(files.first());
        // Direction above sdDown means horizontal scrolling. Example for a 100 x 40 first picture:
        // horizontal gives 200 x 50, vertical gives 110 x 80.
        if (record.GetInt("direction") > 1)
            return {first.width() * 2, first.height() + 10};
        return {first.width() + 10, first.height() * 2};
    }
    default:
        // Every kind other than linked and scrolling pictures gets a fixed 104 x 31 size.
        return {104, 31};
    }
}

void FillScriptElement(const TXMLWebComponent &record, TXMLWebComponent &element)
{
    for (pugi::xml_attribute a : record.Node().attributes()) {
        const char *name = a.name();
        // strcmp returns 0 on a match, so these four attributes are skipped and the new element
        // keeps its own identity and position in the stack.
        if (!std::strcmp(name, "id") || !std::strcmp(name, "type") || !std::strcmp(name, "zorder")
            || !std::strcmp(name, "filename"))
            continue;
        element.SetAttr(QString::fromUtf8(name), QString::fromUtf8(a.value()));
    }
    // The size is set after copying, so it overrides any width or height attributes copied from
    // the record.
    const QSize size = InsertedScriptSize(record);
    element.SetWidth(size.width());
    element.SetHeight(size.height());
}
