#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <pugixml.hpp>

class TNavBar;

// One look of a button style: its id, its rectangle in the style's preview sheet and the
// library node that carries its pictures.
struct TNavLook
{
    QString id;
    QRect mask;
    pugi::xml_node item;
};

struct TNavStyle
{
    QString name;
    bool vertical = true;
    pugi::xml_node node;
    QList<TNavLook> looks;
};

struct TNavCategory
{
    QString name;
    QList<TNavStyle> styles;
};

// The navigation bar style library (Component/navbar/all.nav): categories of styles, each
// with a preview sheet and the looks it offers. The document stays loaded while the library
// lives: looks point into it.
class TNavStyleLibrary
{
public:
    // False, and no categories, when the file is missing or is not a style library.
    bool Load(const QString &path);
    bool LoadText(const QByteArray &text);
    const QList<TNavCategory> &Categories() const { return m_categories; }
    // The style (by caption, any letter case); null when there is none.
    const TNavStyle *FindStyle(const QString &name) const;
    // The style's preview sheet (its first frame); null when it does not decode.
    static QImage Preview(const TNavStyle &style);
    // The path of a look's normal (inActive) or mouse-over picture: the component folder's
    // navbar/ file when it exists, else the user folder's Navbar/ file, written from the
    // library's Base64 text when it is not there yet. Empty when the look has no such
    // picture or its id cannot name a file.
    static QString LookPicture(const TNavLook &look, bool mouseOver);

private:
    void parse();
    pugi::xml_document m_doc;
    QList<TNavCategory> m_categories;
};

// The editor's bar takes a look: direction from its style, pictures from its files.
void ApplyNavLook(TNavBar &bar, const TNavStyle &style, const TNavLook &look);
