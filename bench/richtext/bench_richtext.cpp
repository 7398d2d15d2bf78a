// bench-richtext [rounds]: times StoreText and LoadText of a 5,000-word formatted text with
// lists, links and 20 pictures, and RenderTextPicture at 600 x 800. Prints the median and
// fastest time of each, the sizes of the stored forms and the peak resident memory.
#include "cwRichServices.h"
#include "dwWebComponent.h"
#include "gwFolders.h"
#include "gwLinks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Peak resident size so far, in kilobytes on Linux. It never goes down, so a later call is at
// least as large as an earlier one.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes 250 paragraphs of 20 words, which is the 5,000 words main prints. The word counter runs
// on across paragraphs, so the formatting pattern does not restart in each paragraph.
void buildText(TRichText &t, const QStringList &pictures)
{
    static const char *words[] = {"quill", "page", "site", "text", "border", "picture", "link",
                                  "garden", "river", "number", "window", "colour"};
    QTextCursor c(t.document());
    int word = 0;
    for (int para = 0; para < 250; ++para) {
        if (para > 0)
            c.insertBlock();
        // Every word gets its own selection w, running from the position before it was inserted to
        // the cursor after it.
        for (int i = 0; i < 20; ++i, ++word) {
            const int start = c.position();
            c.insertText(QLatin1String(words[word % 12]));
            QTextCursor w(t.document());
            w.setPosition(start);
            w.setPosition(c.position(), QTextCursor::KeepAnchor);
            TConversionArgs a;
            a.checked = true;
            // The size cycles through 12, 14, 16.
            a.fontSize = 12 + word % 3 * 2;
            a.colour = 0x00000080 * (word % 4);
            // The cycles 7, 11, 13 and 29 overlap only at some words, so a few words get several
            // changes. Word 0 gets all four, and word 77 is both bold and resized.
            if (word % 7 == 0)
                t.convertSelection(w, ConvBold, a);
            if (word % 11 == 0)
                t.convertSelection(w, ConvFontSize, a);
            if (word % 13 == 0)
                t.convertSelection(w, ConvColour, a);
            if (word % 29 == 0) {
                t.convertSelection(w, ConvSetHyperlink, a);
                t.setLinkData(w, EncodeLinkInfo(QStringLiteral("http://example.org/%1").arg(word),
                                                QStringLiteral("_blank"), {}, {}));
            }
            // Gives the space and the next word the format of style 0, so the changes made on w
            // stay on that one word.
            c.setCharFormat(t.styles().charFormat(0));
            c.insertText(QStringLiteral(" "));
        }
        // Pictures go into paragraphs 5, 17, 29 and so on, using index para / 12. Paragraph 245
        // would need index 20, which the bound check skips, so exactly 20 pictures are used.
        if (para % 12 == 5 && para / 12 < int(pictures.size()))
            t.insertPicture(c, pictures[para / 12]);
        // Ten paragraphs (10, 35, ..., 235) become lists: 10, 60, 110, 160 and 210 get bullets,
        // and the other five are numbered.
        if (para % 25 == 10) {
            QTextCursor l(t.document());
            l.setPosition(c.block().position());
            t.applyList(l, para % 50 == 10 ? TListStyle::bulletLook() : TListStyle::numberedLook(),
                        true, 0, false);
        }
    }
}

// Runs run the given number of times and prints the median and the fastest time. It needs rounds
// >= 1, which main makes sure of. With an even count the median is the upper middle value, for
// example index 5 of 10.
template <typename F>
void measure(const char *name, int rounds, F &&run)
{
    QList<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        ms << timer.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %8.2f ms   fastest %8.2f ms   (%d rounds)\n", name,
                ms[ms.size() / 2], ms.first(), rounds);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTemporaryDir dir;
    // The temporary home is set and created before the folder calls below run.
    qputenv("QUILLMARK_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    QDir().mkpath(dir.filePath(QStringLiteral("home")));
    ResetFolders();
    SetupFolders();
    MakeWorkFolder();
    QStringList pictures;
    for (int i = 0; i < 20; ++i) {
        QImage img(64, 48, QImage::Format_RGB32);
        // The hue steps by 17 from 0 to 323, so all 20 pictures differ.
        img.fill(QColor::fromHsv(i * 17, 200, 220));
        pictures << dir.filePath(QStringLiteral("pic%1.png").arg(i));
        img.save(pictures.last());
    }
    // Taken before the text exists, so the printout can show how much the text itself adds.
    const long before = peakKb();
    TRichText text;
    buildText(text, pictures);
    std::printf("text: %d words, %d paragraphs, %d pictures, %d text styles\n", 5000,
                text.document()->blockCount(), int(text.picturePaths().size()),
                int(text.styles().textStyles.size()));

    auto element = TXMLWebComponent::CreateDetached();
    element->SetKind(2);
    element->SetWidth(600);
    element->SetHeight(800);
    element->SetFileName(QStringLiteral("textbench"));
    measure("StoreText", rounds, [&] {
        // Marks the document modified before each round, so every round stores from the same
        // state.
        text.document()->setModified(true);
        StoreText(text, *element);
    });
    std::printf("stored: rvf %lld chars, editing html %lld, export html %lld, imgcount %d\n",
                qlonglong(element->RichData().size()), qlonglong(element->HtmlCode().size()),
                qlonglong(element->ExportHtml().size()), element->GetInt("imgcount"));
    TRichText loaded;
    // Loads into the same TRichText each round, so every round after the first replaces the
    // content of the round before it.
    measure("LoadText", rounds, [&] { LoadText(loaded, *element); });
    TRichTextServicesImpl services;
    const QString gif = dir.filePath(QStringLiteral("text.gif"));
    measure("RenderTextPicture 600x800", rounds,
            [&] { services.RenderTextPicture(*element, gif); });
    std::printf("peak resident memory: %ld KB (%ld KB before the text was built)\n", peakKb(),
                before);
    return 0;
}
