// The insert commands that start from files: pictures, media, Flash movies, and files or
// library pictures dropped on the surface.
#include "InsertCommands.h"

#include "EditDocument.h"
#include "cwFlashStill.h"
#include "cwSwfHeader.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"
#include "gwConfig.h"
#include "gwErrors.h"
#include "gwGifWriter.h"
#include "gwMessages.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// Download addresses of the player controls written into the media blocks.
const QString kWindowsMediaControl = QStringLiteral(
    "http://activex.microsoft.com/activex/controls/mplayer/en/nsmp2inf.cab#Version=6,4,5,715");
const QString kQuickTimeControl = QStringLiteral("http://www.apple.com/qtactivex/qtplugin.cab");

} // namespace

// The list is built once, on the first call, and keeps the six fixed extensions first; webp and
// svg join only if QImageReader::supportedImageFormats reports them at that first call, so later
// plugin changes are not seen.
const QStringList &PictureExtensions()
{
    static const QStringList extensions = [] {
        QStringList list = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                            QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("ico")};
        const QList<QByteArray> readable = QImageReader::supportedImageFormats();
        for (const char *optional : {"webp", "svg"})
            if (readable.contains(QByteArray(optional)))
                list << QString::fromLatin1(optional);
        return list;
    }();
    return extensions;
}

// Only the text after the last dot counts, lower-cased: "Photo.PNG" matches, "shot.png.zip" does
// not, and a name without a dot has an empty suffix and never matches.
bool IsPictureFile(const QString &path)
{
    return PictureExtensions().contains(QFileInfo(path).suffix().toLower());
}

QString PictureFilter()
{
    QStringList patterns;
    for (const QString &ext : PictureExtensions())
        patterns << QStringLiteral("*.") + ext;
    return QStringLiteral("Pictures (%1);;All Files (*)").arg(patterns.join(u' '));
}

// Parts are read as description/pattern pairs, and an odd last part without its patterns is
// dropped. A parenthesised tail of the description is cut, because Qt's form writes its own
// pattern list there. For example, "All Files(*.*)|*.*" gives the description "All Files" and the
// pattern "*", so the result is "All Files (*)".
QString QtFileFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        if (const int open = description.indexOf(u'('); open >= 0)
            description.truncate(open);
        QStringList patterns;
        // Empty patterns from doubled or trailing semicolons are skipped, and each pattern is
        // trimmed before the "*.*" test.
        for (const QString &p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        filters << QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns.join(u' '));
    }
    return filters.join(QStringLiteral(";;"));
}

QString MediaFilter(int embedType)
{
    switch (embedType) {
    case 1:
        return QtFileFilter(QStringLiteral(
            "All Sounds (*.wav;*.mid;*.midi;*.rmi;*.ra;*.ram;*.au;*.snd;*.aif;*.aiff;*.mp3)|*.wav;"
            "*.mid;*.midi;*.rmi;*.ra;*.ram;*.au;*.snd;*.aif;*.aiff;*.mp3|Wave Sounds (*.wav)|*.wav|"
            "MIDI Sounds (*.mid;*.midi;*.rmi)|*.mid;*.midi;*.rmi|Real Audio Sounds (*.ra;*.ram)|"
            "*.ra;*.ram|Audio Sounds (*.au;*.snd)|*.au;*.snd|Aiff Sounds (*.aif;*.aiff)|*.aif;"
            "*.aiff|Mp3 Sounds (*.mp3)|*.mp3|All Files(*.*)|*.*"));
    case 2:
        return QtFileFilter(QStringLiteral(
            "Windows Media Files(*.avi;*.asf;*.asx;*.wmv;*.wmx)|*.avi;*.asf;*.asx;*.wmv;*.wmx|"
            "All Files(*.*)|*.*"));
    case 3:
        return QtFileFilter(
            QStringLiteral("Real Media Files(*.ra;*.rm;*.ram)|*.ra;*.rm;*.ram|All Files(*.*)|*.*"));
    case 4:
        return QtFileFilter(QStringLiteral(
            "QuickTime Media Files(*.qt;*.mov;*.movie)|*.qt;*.mov;*.movie|All Files(*.*)|*.*"));
    // Any type outside 1 to 4 gets only the all-files filter; insertMedia refuses such types
    // before it asks for a filter.
    default:
        return QStringLiteral("All Files (*)");
    }
}

QString FlashFilter()
{
    return QStringLiteral("Flash Movies (*.swf);;All Files (*)");
}

// Even if a chooser returns several files, a single-file request gets only the first. startFolder
// is the caller's Config() path, so the folder of the first chosen file is remembered there for
// the next chooser. On cancel the folder stays as it was.
QStringList TInsertCommands::choose(const QString &filter, QString &startFolder, bool multiple)
{
    QStringList files = m_choosers->chooseFiles(filter, startFolder, multiple);
    if (!multiple && files.size() > 1)
        files = files.mid(0, 1);
    if (!files.isEmpty())
        startFolder = QFileInfo(files.first()).absolutePath();
    return files;
}

// Each file is measured, placed and inserted on its own, so each becomes its own undo step.
// Because NewPlace sees the pictures already inserted, each one cascades off the one before.
// Without a page no chooser opens and the result is 0.
int TInsertCommands::insertImagesFromFiles()
{
    if (!m_doc.page())
        return 0;
    int inserted = 0;
    for (const QString &file : choose(PictureFilter(), Config().ImagePath, true)) {
        int width = 0, height = 0;
        if (!GetImageSize(file, width, height))
            continue; // the message was shown; the other files go on
        // NewPlace answers in document coordinates, but InsertImageFile takes a point of the
        // visible area, so the scroll offset is taken off.
        const QPoint at = NewPlace(QSize(width, height)) - scroll();
        if (InsertImageFile(file, width, height, at.x(), at.y()))
            ++inserted;
    }
    return inserted;
}

TXMLWebComponent *TInsertCommands::insertMedia(int embedType)
{
    // An invalid type or a missing page ends the call before any chooser opens.
    if (!m_doc.page() || embedType < 1 || embedType > 4)
        return nullptr;
    const QStringList files = choose(MediaFilter(embedType), Config().SoundPath, false);
    if (files.isEmpty())
        return nullptr;
    auto e = newElement(ctEmbed);
    // The box is 300 wide, 70 high for sound (type 1) and 200 for the other types. Types 2 and 4
    // also carry a player control address in pluginaddress; type 3 carries none.
    e->SetWidth(300);
    e->SetHeight(embedType == 1 ? 70 : 200);
    e->SetInt("embedtype", embedType);
    if (embedType == 2)
        e->SetAttr("pluginaddress", kWindowsMediaControl);
    else if (embedType == 4)
        e->SetAttr("pluginaddress", kQuickTimeControl);
    e->SetInt("autostart", 1);
    e->SetAttr("src", files.first());
    return PlaceNew(std::move(e), false);
}

// The still is drawn from the movie's file name, byte size and frame size, then encoded as a GIF.
// It is kept twice: as base64 text in previewdata and as the file named in previewfile. An
// EQuillError from any step leaves the element untouched only if it comes before the two SetAttr
// calls.
void TInsertCommands::MakeFlashPreview(TXMLWebComponent &element, const QString &movie, int width,
                                       int height)
{
    const QFileInfo info(movie);
    const QString data
        = BytesToBase64Text(EncodeGif(DrawFlashStill(info.fileName(), info.size(), width, height)));
    // The still outlives the session (the work folder does not), so a saved project never
    // names a file that is gone; the name is new, the file is made exclusively.
    const QString folder = PreviewFolder();
    ForceDirectories(folder);
    const QString path = GenerateName(folder, QStringLiteral("swf"), QStringLiteral(".gif"));
    Base64TextToFile(data, path);
    element.SetAttr("previewfile", path);
    element.SetAttr("previewdata", data);
}

TXMLWebComponent *TInsertCommands::insertFlash()
{
    if (!m_doc.page())
        return nullptr;
    const QStringList files = choose(FlashFilter(), Config().FlashPath, false);
    if (files.isEmpty())
        return nullptr;
    const QString movie = files.first();
    TSwfHeader header;
    // The element's size comes from the movie's header, so a header that cannot be read stops the
    // insert with a message before any element is made.
    if (!ReadSwfHeader(movie, header)) {
        ShowMessageBox(QStringLiteral("Invalid Flash File!"));
        return nullptr;
    }
    auto e = newElement(ctFlash);
    e->SetWidth(header.width);
    e->SetHeight(header.height);
    e->SetInt("loop", 1);
    e->SetInt("autoplay", 1);
    e->SetAttr("src", movie);
    // If the still cannot be written, the message is shown and the element is dropped, so no movie
    // reaches the page without its still.
    try {
        MakeFlashPreview(*e, movie, header.width, header.height);
    } catch (const EQuillError &error) {
        ShowMessageBox(error.message());
        return nullptr;
    }
    return PlaceNew(std::move(e), false);
}

// The picture is measured before either branch, so a file that cannot be read also fails the
// background path. client is a point of the visible area.
bool TInsertCommands::insertLibraryImage(const QString &file, bool asBackground, QPoint client)
{
    int width = 0, height = 0;
    if (!m_doc.page() || !GetImageSize(file, width, height))
        return false;
    if (asBackground)
        return SetBackgroundImage(file);
    return InsertImageFile(file, width, height, client.x(), client.y()) != nullptr;
}

// Library drags are accepted on any page without looking at their files. File drags need a page
// and at least one file.
bool TInsertCommands::dragEnter(const TSurfaceDrag &drag)
{
    if (!m_doc.page())
        return false;
    if (drag.hasLibraryData)
        return true;
    if (drag.files.isEmpty())
        return false;
    // A lone file that is no picture is refused at once; with several, the pictures are taken.
    return drag.files.size() > 1 || IsPictureFile(drag.files.first());
}

void TInsertCommands::drop(const TSurfaceDrag &drag, QPoint client)
{
    // The check is repeated, so a drop is never handled that dragEnter would refuse.
    if (!dragEnter(drag))
        return;
    if (drag.hasLibraryData) {
        // The library drags its current picture: the file list carries its path.
        const QByteArray &d = drag.libraryData;
        // The library data must be exactly three bytes, with 1 first and 0 last. The middle byte
        // chooses the use: nonzero sets the picture as the page background, zero inserts it at the
        // drop point.
        if (d.size() != 3 || d.at(0) != 1 || d.at(2) != 0 || drag.files.isEmpty())
            return;
        insertLibraryImage(drag.files.first(), d.at(1) != 0, client);
        return;
    }
    // Every picture of a drop with several files is put at the same drop point, each as its own
    // step. Names that are no picture, or whose size cannot be read, are passed over.
    for (const QString &file : drag.files) {
        if (!IsPictureFile(file))
            continue;
        int width = 0, height = 0;
        if (GetImageSize(file, width, height))
            InsertImageFile(file, width, height, client.x(), client.y());
    }
}
