/*
 * Loads the navigation bar style library from XML into categories, styles and looks, and turns a
 * chosen look into bar settings. Load and LoadText clear everything, parse the text into m_doc
 * and, when the root is NavBar, parse builds the lists. Styles and looks keep pugixml nodes into
 * m_doc, from which Preview and LookPicture later read Base64 pictures.
 */
#include "cwNavStyles.h"

#include "cwNavBar.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwSafeFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

QString NameOf(pugi::xml_node node)
{
    const pugi::xml_attribute name = node.attribute("name");
    // A style or category without a name attribute is listed as "Error".
    return name ? QString::fromUtf8(name.value()) : QStringLiteral("Error");
}

int IntAttr(pugi::xml_node node, const char *name)
{
    // A missing or non-numeric attribute gives 0.
    return QString::fromUtf8(node.attribute(name).value()).trimmed().toInt();
}

} // namespace

bool TNavStyleLibrary::Load(const QString &path)
{
    // Cleared first, so a failed load leaves no categories; nodes kept from an earlier load no
    // longer point at live data once m_doc is reset.
    m_categories.clear();
    m_doc.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadText(file.readAll());
}

bool TNavStyleLibrary::LoadText(const QByteArray &text)
{
    m_categories.clear();
    m_doc.reset();
    if (!m_doc.load_buffer(text.constData(), size_t(text.size())))
        return false;
    if (QString::fromUtf8(m_doc.document_element().name()) != QLatin1String("NavBar")) {
        m_doc.reset();
        return false;
    }
    parse();
    return true;
}

void TNavStyleLibrary::parse()
{
    for (pugi::xml_node c : m_doc.document_element().children("Category")) {
        TNavCategory category;
        category.name = NameOf(c);
        // Every element child of a category is a style, whatever its tag name.
        for (pugi::xml_node s : c.children()) {
            if (s.type() != pugi::node_element)
                continue;
            TNavStyle style;
            style.name = NameOf(s);
            // Only the exact text "false" makes a style horizontal; a missing attribute means
            // vertical.
            style.vertical
                = QString::fromUtf8(s.attribute("style").value()) != QLatin1String("false");
            style.node = s;
            for (pugi::xml_node item : s.children("Item")) {
                TNavLook look;
                look.id = QString::fromUtf8(item.attribute("id").value());
                const int left = IntAttr(item, "maskleft"), top = IntAttr(item, "masktop");
                // The file's right and bottom are exclusive while QRect's are inclusive, hence the
                // -1: maskleft 0 and maskright 20 give width 20.
                look.mask = QRect(
                    QPoint(left, top),
                    QPoint(IntAttr(item, "maskright") - 1, IntAttr(item, "maskbottom") - 1));
                look.item = item;
                style.looks.append(look);
            }
            category.styles.append(style);
        }
        m_categories.append(category);
    }
}

const TNavStyle *TNavStyleLibrary::FindStyle(const QString &name) const
{
    // The first match in category order wins; the pointer stays valid until the next load.
    for (const TNavCategory &c : m_categories)
        for (const TNavStyle &s : c.styles)
            if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                return &s;
    return nullptr;
}

QImage TNavStyleLibrary::Preview(const TNavStyle &style)
{
    const pugi::xml_node data = style.node.child("PreviewData");
    QByteArray bytes = Base64TextToBytes(QString::fromUtf8(data.first_child().value()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size comes from the header, so a picture over 8192 pixels on a side is never decoded;
    // without PreviewData there are no bytes and the image is null.
    if (!size.isValid() || size.width() > 8192 || size.height() > 8192)
        return {};
    return reader.read();
}

QString TNavStyleLibrary::LookPicture(const TNavLook &look, bool mouseOver)
{
    const pugi::xml_node data = look.item.child(mouseOver ? "MouseOver" : "inActive");
    if (!data)
        return {};
    // Id "b3" names b3over.gif or b3in.gif.
    const QString name
        = look.id + (mouseOver ? QStringLiteral("over.gif") : QStringLiteral("in.gif"));
    try {
        const QString shipped = ConfinedPath(ComponentFolder() + QStringLiteral("navbar"), name);
        if (FileExists(shipped))
            return shipped;
        const QString user = ConfinedPath(NavbarFolder(), name);
        // An existing user file is reused as it is, so the library text is written out only once.
        if (!FileExists(user))
            Base64TextToFile(QString::fromUtf8(data.text().get()), user);
        return user;
    } catch (const EQuillError &) {
        return {}; // an id that is no clean file name, or a folder we cannot write
    }
}

void ApplyNavLook(TNavBar &bar, const TNavStyle &style, const TNavLook &look)
{
    bar.SetVertical(style.vertical);
    bar.SetNormalPicture(TNavStyleLibrary::LookPicture(look, false));
    bar.SetMouseOverPicture(TNavStyleLibrary::LookPicture(look, true));
}
