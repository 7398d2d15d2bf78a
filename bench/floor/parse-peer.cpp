// parse-peer: the least a Qt program does to report on a project: start, parse the file with
// pugixml, count the pages and their elements, print one line. The start-up floor of
// `quillmark-cli info`.
//
//   parse-peer SITE.wss

#include <QCoreApplication>
#include <QFile>

#include <pugixml.hpp>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 64;
    pugi::xml_document doc;
    if (!doc.load_file(QFile::encodeName(QString::fromLocal8Bit(argv[1])).constData()))
        return 2;
    const pugi::xml_node site = doc.child("site");
    int pages = 0, elements = 0;
    for (pugi::xml_node page : site.children("page")) {
        ++pages;
        for (pugi::xml_node c : page.child("body").children("Component"))
            elements += c ? 1 : 0;
    }
    std::printf("Site: %s (%d pages, %d elements)\n", site.attribute("sitename").value(), pages,
                elements);
    return 0;
}
