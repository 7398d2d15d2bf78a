#pragma once

#include "cwRichStyles.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>

class QPainter;
class QTextList;

// Which fragment to write: the editing view's (sizes in pixels, wrapped in the base font) or
// the written page's (sizes as ws classes, wrapped in the qrxd div).
enum class RichHtmlForm { Editing, Export };

// Callbacks of the fragment writer. linkUrl turns a run's hyperlink data into the text between
// the quotes of href="..." (further attributes included); an empty result writes no anchor.
// pictureLocation gives the src of a picture (also of a picture bullet) from its file path.
struct TRichHtmlCallbacks
{
    std::function<QString(const QString &linkData)> linkUrl;
    std::function<QString(const QString &path)> pictureLocation;
};

// The rich text component behind text, marquee and table elements: a QTextDocument whose runs,
// paragraphs and lists name styles of a TRichStyleTable. It keeps its document in a stored
// format of its own, writes the two HTML fragments and draws itself for text as a picture.
// The text editor window edits its document; LoadText/StoreText move it into an element.
class TRichText
{
public:
    TRichText();
    ~TRichText();
    TRichText(const TRichText &) = delete;
    TRichText &operator=(const TRichText &) = delete;

    QTextDocument *document() const { return m_doc.get(); }
    TRichStyleTable &styles() { return m_styles; }
    const TRichStyleTable &styles() const { return m_styles; }

    // Empties the document and resets the style table; style 0 keeps colour defaultColour.
    void clear();
    void setDefaultTextColour(std::uint32_t colour);
    // Gives text that has no colour of its own (the colour of text style 0 as stored) the
    // colour given, as the published page does with the page's text colour.
    void rebaseTextColour(std::uint32_t colour);
    // Gives every run the look of its style again after styles of the table changed.
    void refreshStyles();
    // The editor's background: kRichNoColour for none.
    std::uint32_t backgroundColour() const { return m_background; }
    void setBackgroundColour(std::uint32_t colour) { m_background = colour; }
    bool isEmpty() const;

    // Set when the stored document could not be read and the text was rebuilt from the
    // element's cached HTML (or left empty): the element's texts are then kept as they are
    // until the user actually edits the text.
    bool keepCaches() const { return m_keepCaches; }
    void setKeepCaches(bool keep) { m_keepCaches = keep; }

    // The stored format: a magic header, a version, then the styles, lists and blocks.
    QByteArray save() const;
    // False (and the document left empty) when data is not in the stored format or broken.
    bool load(const QByteArray &data);
    static bool isStoredFormat(const QByteArray &data);
    // Base64 of save() in lines of 76 characters, and back.
    QString saveBase64() const;
    bool loadBase64(const QString &text);

    // Rebuilds the document from an editing fragment written earlier (texts whose stored
    // document cannot be read). Hyperlink title, target and class are kept in the link data
    // through encodeLink.
    void loadFromHtml(
        const QString &html,
        const std::function<QString(const QString &url, const QString &target,
                                    const QString &cssClass, const QString &title)> &encodeLink);

    // Gives every run, paragraph and list that came from elsewhere (paste, HTML) its style.
    void normalise();
    // Registers the pictures of the document as image resources so that they show.
    void loadPictures();

    // The private clipboard form of the text the cursor selects: the stored format of a text
    // holding only the selection, so that links, list numbers and picture bullets survive a
    // copy and paste inside the program.
    static QString clipboardMimeType();
    QByteArray saveSelection(const QTextCursor &cursor) const;
    // Inserts such a text at the cursor, its styles filed into this text's table. False when
    // data is not in the stored format.
    bool insertStored(QTextCursor &cursor, const QByteArray &data);

    QString saveHtml(RichHtmlForm form, const TRichHtmlCallbacks &callbacks) const;
    // Changes the picture path stored in every picture (and picture bullet) named from.
    void renamePicture(const QString &from, const QString &to);
    QStringList picturePaths() const;

    // The document formatted to width, drawn without a background onto image (cut at its
    // height).
    void drawInto(QImage &image, int width) const;
    // The markers Qt leaves out (numbers from a start other than 1, picture bullets) of doc,
    // this text's document or a copy of it, laid out and drawn at offset.
    void drawListMarkers(QPainter &painter, const QTextDocument &doc, QPointF offset) const;
    int documentHeight(int width) const;
    // The height the text needs on a page at width, laid out as text drawn as a picture: its
    // paragraphs and tables stacked one below the other, as a page stacks them (never less
    // than documentHeight).
    int fitHeight(int width) const;

    // --- Editing services (one undo step each) ---
    // Applies a conversion code to the runs the cursor selects; without a selection, to the
    // caret's format. Returns the style the caret uses afterwards.
    int convertSelection(QTextCursor &cursor, int code, const TConversionArgs &args);
    void setAlignment(QTextCursor &cursor, int alignment);
    // Hyperlink data of the runs the cursor selects (empty data removes it).
    void setLinkData(QTextCursor &cursor, const QString &data);
    static QString linkDataAt(const QTextCursor &cursor);
    // The hyperlink command's result on the selection: a link with this data, or, when the
    // data is empty and the selection had a link (hadLink), the link removed. One undo step.
    void applyHyperlink(QTextCursor &cursor, bool hadLink, const QString &data,
                        std::uint32_t linkColour);
    // Puts the selected paragraphs into a list of that look. continueAdjacent: join the list
    // of the same look found before (or after) the selection; startAt > 0 starts the
    // numbering there.
    void applyList(QTextCursor &cursor, const TListStyle &look, bool continueAdjacent, int startAt,
                   bool neverContinueOther);
    void removeList(QTextCursor &cursor);
    void insertPicture(QTextCursor &cursor, const QString &path, const QString &linkData = {});
    // Inserts one character in a style derived from the caret's with that font and charset.
    void insertSymbol(QTextCursor &cursor, char32_t code, const QString &fontName, int charset);

    static int styleNoOf(const QTextCharFormat &format);
    static int listStyleNoOf(const QTextList *list);
    static int listStartOf(const QTextList *list);
    // The look of the list style (bullet look when out of range).
    TListStyle listStyle(int styleNo) const;
    QTextListFormat listFormat(int listStyleNo, int start) const;
    QTextBlockFormat blockFormat(int paraStyleNo) const;

private:
    void applyStyleTo(QTextCursor &cursor, int styleNo);
    std::unique_ptr<QTextDocument> m_doc;
    TRichStyleTable m_styles;
    std::uint32_t m_background = kRichNoColour;
    bool m_keepCaches = false;
};

// The number of a list item in the list's kind: 3, "C", "c", "III", "iii".
QString ListMarkerText(int kind, int number);
// Pixels for a point size: points x 4 / 3, halves to even.
int PointsToPixels(double points);
// Base64 in lines of 76 characters ending in CR LF, and back (line ends ignored).
QString Base64Lines(const QByteArray &data);
QByteArray FromBase64Lines(const QString &text);
// The local path of a "file:///" URL of the editing fragment (other text unchanged).
QString FileUrlToPath(const QString &url);
