// Import of a page written by the first version of the program (a .qrx file, root `document`):
// its body replaces this page's body, and the pictures it carried as Base64 text become files.

#include "dwNumberedAttrs.h"
#include "dwWebPage.h"
#include "dwWebPageResources.h"
#include "dwWebSite.h"

#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwServices.h"

#include <QFile>

namespace {

// Replaces every occurrence of needle (ASCII, compared ignoring case) in text.
void ReplaceAsciiNoCase(QByteArray &text, const QByteArray &needle, const QByteArray &with)
{
    qsizetype from = 0;
    for (;;) {
        qsizetype at = -1;
        for (qsizetype i = from; i + needle.size() <= text.size(); ++i) {
            if (qstrnicmp(text.constData() + i, needle.constData(), needle.size()) == 0) {
                at = i;
                break;
            }
        }
        if (at < 0)
            return;
        text.replace(at, needle.size(), with);
        from = at + with.size();
    }
}

pugi::xml_node FirstElementNamed(const pugi::xml_node &under, const char *name)
{
    return under.find_node([name](pugi::xml_node n) {
        return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
    });
}

// Unpacks Base64 data into a file of folder named after the file the path attribute names.
// A different file of that name already there makes the next numbered name; a file with the
// same bytes is taken as the same picture. Returns the path, or empty when nothing was written.
template<typename Holder>
QString UnpackData(Holder &holder, const char *dataName, const char *pathName,
                   const char *secondName, const QString &folder)
{
    const QString data = holder.GetAttr(dataName);
    const QString current = holder.GetAttr(pathName);
    if (data.isEmpty() || FileExists(current))
        return {};
    QString name = CleanFileName(ExtractFileName(current));
    if (current.isEmpty())
        name = ExtractFileName(GenerateName(folder, QStringLiteral("img"), QStringLiteral(".gif")));
    if (!FileExists(ConfinedPath(folder, name))) {
        Base64TextToFile(data, ConfinedPath(folder, name));
    } else {
        QString work = WorkFolder();
        if (work.isEmpty())
            work = MakeWorkFolder();
        const QString decoded = ConfinedPath(work, name);
        Base64TextToFile(data, decoded, wmScratch);
        while (FileExists(ConfinedPath(folder, name))
               && !SameFileContent(ConfinedPath(folder, name), decoded))
            name = CleanFileName(NextNumberedName(name));
        if (!FileExists(ConfinedPath(folder, name)))
            CopyFileAtomic(decoded, ConfinedPath(folder, name));
        QFile::remove(decoded);
    }
    const QString path = ConfinedPath(folder, name);
    holder.SetAttr(pathName, path);
    if (secondName)
        holder.SetAttr(secondName, path);
    return path;
}

void UnpackElementData(TXMLWebComponent &c, const char *dataName, const char *pathName,
                       const char *secondName, const QString &folder)
{
    UnpackData(c, dataName, pathName, secondName, folder);
    c.RemoveAttr(dataName);
}

QString NavTargetName(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("_blank");
    case 2:
        return QStringLiteral("_parent");
    case 3:
        return QStringLiteral("_self");
    case 4:
        return QStringLiteral("_top");
    default:
        return QString(); // 0, and numbers the first version never wrote
    }
}

// False when the element's text could not be read and nothing was left to rebuild it from.
bool ConvertRichText(TXMLWebPage &page, TXMLWebComponent &c)
{
    // The text conversion belongs to the rich text component. Without it (a program built
    // without rich text) the element keeps its first-version data untouched, to be converted
    // by a later import.
    TRichTextServices *richText = RichTextServices();
    if (!richText)
        return true;
    QString base64;
    if (c.Kind() == ctTable) {
        base64 = c.GetAttr("editcode");
    } else {
        base64 = c.NodeText();
        c.SetAttr("text", "");
        c.SetNodeText("");
    }
    const QByteArray data = base64.isEmpty() ? QByteArray() : Base64TextToBytes(base64);
    TColor colour = HtmlToColor(page.GetAttr("textcolor"));
    if (colour == kNoColor)
        colour = RGBColor(0, 0, 0); // the window text colour
    return richText->ImportV1Text(c, data, colour);
}

void ConvertNavBar(TXMLWebComponent &c)
{
    c.SetAttr("hormargin", c.GetAttr("textleft"));
    c.SetAttr("vermargin", c.GetAttr("texttop"));
    TNumberedAttrs targets(c, "navcount", {"navtarget"});
    for (int i = 0; i < targets.Count(); ++i)
        targets.Set(0, i, NavTargetName(targets.Number(0, i)));
    const QString picture = c.NodeText().trimmed();
    if (!picture.isEmpty()) {
        // The program's own folders are read-only here: button pictures go to the user's
        // navigation bar folder.
        const QString path
            = GenerateName(NavbarFolder(), QStringLiteral("nav"), QStringLiteral(".gif"));
        Base64TextToFile(picture, path);
        c.SetAttr("normalimage", path);
        c.SetNodeText("");
    }
}

} // namespace

bool TXMLWebPage::ImportV1Page(const QString &file, const QString &folder, QStringList *lostTexts)
{
    try {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly) || !m_page)
            return false;
        QByteArray text = in.readAll();
        ReplaceAsciiNoCase(text, "<QuillmarkComponent", "<Component");
        ReplaceAsciiNoCase(text, "</QuillmarkComponent>", "</Component>");
        pugi::xml_document source;
        if (!source.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default))
            return false;
        const pugi::xml_node root = source.document_element();
        if (!root || std::strcmp(root.name(), "document") != 0)
            return false;
        const pugi::xml_node body = FirstElementNamed(source, "body");
        if (!body)
            return false;
        const pugi::xml_node css = FirstElementNamed(source, "css");

        const QString target = IncludeTrailingBackslash(folder);
        ForceDirectories(target);
        pugi::xml_node newBody
            = m_body ? m_page.insert_copy_before(body, m_body) : m_page.prepend_copy(body);
        if (m_body)
            m_page.remove_child(m_body);
        m_body = newBody;
        m_components.clear();

        UnpackData(*this, "bgimagedata", "bgimage", "bgpreview", target);
        SetAttr("bgimagedata", "");

        for (pugi::xml_node child = m_body.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            auto record = std::make_unique<TXMLWebComponent>(child);
            TXMLWebComponent &c = *record;
            c.SetId(NewComponentId(c.Kind()));
            m_components.push_back(std::move(record));
            switch (c.Kind()) {
            case ctText:
            case ctMarquee:
            case ctTable:
                if (!ConvertRichText(*this, c) && lostTexts)
                    lostTexts->append(c.Id());
                break;
            case ctImage:
                UnpackElementData(c, "previewdata", "src", "previewfile", target);
                break;
            case ctHr:
                if (c.GetInt("usimage") == 1)
                    UnpackElementData(c, "previewdata", "src", "previewfile", target);
                break;
            case ctForm:
                if (c.GetInt("formtype") == ftImage)
                    UnpackElementData(c, "previewdata", "src", "previewfile", target);
                break;
            case ctShape:
                if (c.GetInt("fillstyle") == -1 && !c.GetAttr("fillimagedata").isEmpty())
                    UnpackElementData(c, "fillimagedata", "fillimage", "previewfile", target);
                break;
            case ctRoundRect:
            case ctEllipse:
                if (!c.GetAttr("fillimagedata").isEmpty())
                    UnpackElementData(c, "fillimagedata", "fillimage", nullptr, target);
                break;
            case ctRollImg:
                UnpackElementData(c, "previewdata", "src", "previewfile", target);
                UnpackElementData(c, "preloadimgdata", "preloadimg", "preloadpreviewfile", target);
                break;
            case ctNav:
                ConvertNavBar(c);
                break;
            default:
                break;
            }
        }
        if (css && m_site)
            m_site->MergeStyles(css);
        return true;
    } catch (const EQuillError &) {
        return false;
    }
}
