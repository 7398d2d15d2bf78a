// gen-form-text: writes the labels of the e-mail form example ("Name", "Subject", "Message")
// as the rich text component's stored document, Base64 in lines of 76 characters.
//
//   gen-form-text FILE
//
// The output is committed as data/Component/form.dat; run this again only to change it.

#include "cwRichText.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-form-text FILE\n");
        return 2;
    }
    // The same text the example writes as its editing HTML.
    const QString html = QStringLiteral(
        "<font style=\"font-size:13px\" face=\"Arial\" color=#000000><div>Name</div><div><BR></div>"
        "<div>Subject</div><div><BR></div><div><BR></div><div>Message</div><div><BR></div>"
        "<div><BR></div></font>");
    TRichText text;
    text.loadFromHtml(
        html,
        [](const QString &url, const QString &, const QString &, const QString &) { return url; });
    text.normalise();
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(text.saveBase64().toLatin1()) < 0 || !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
