#pragma once

// Small helpers every part of the program uses the same way: unique names for generated
// files, file-system helpers, Base64 packing, the colour text form, pictures through the
// installed picture services, and the texts kept in the component folder.
// The reference forms (file:///, page://, WSB:// ...) live in gwLinks.h and the program's
// folders in gwFolders.h; both are included here for convenience.

#include "gwFolders.h"
#include "gwLinks.h"
#include "gwSafeFiles.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// ---- Names ---------------------------------------------------------------------------------

// A path in folder (a trailing separator is added when missing) that does not exist yet:
// folder + prefix + five base-32 characters + suffix. Throws EQuillError("GenerateName Error!")
// only when all 33554432 codes are taken. Nothing is created: a caller that must own the
// name creates it exclusively and retries on a clash.
QString GenerateName(const QString &folder, const QString &prefix, const QString &suffix);
// The five-character base-32 code of value (digits 0-9 A-V, most significant first).
QString NameCode(std::uint32_t value);

// prefix + a millisecond clock value + suffix. The value never repeats within the process:
// calls within the same millisecond get the following numbers. The clock is wall-clock time
// since 1970, so names made by later runs do not meet names kept in saved projects.
QString TickName(const QString &prefix, const QString &suffix);

// photo.jpg -> photo1.jpg, image1.gif -> image2.gif, image09.gif -> image10.gif, a.b.c -> a1.b.c.
QString NextNumberedName(const QString &name);

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0. Sizes and
// gradient steps are scaled with it everywhere, so that the editor and the renderers agree.
int MulDiv(int a, int b, int c);

// Not empty and none of " * / : < > ? \ |.
bool IsValidFileName(const QString &text);

// The longest file name made from a stored name, in UTF-8 bytes (file systems allow 255; the
// rest leaves room for numbers and suffixes added to it).
inline constexpr qsizetype kMaxFileNameBytes = 200;
// One clean path component: not empty, not "." or "..", none of \ / : * ? " < > | (so no
// separator, drive or scheme), no control characters, at most kMaxFileNameBytes long. Every
// name that becomes a file or folder name must pass this.
bool IsCleanFileName(const QString &text);
// text reduced to a clean path component: each forbidden or control character becomes "_";
// an empty result, "." and ".." become underscores; a name too long is shortened before its
// extension. Paths are made from it by ConfinedPath (gwSafeFiles.h).
QString CleanFileName(const QString &text);
// True when path, made absolute and cleaned, lies inside folder (or is folder itself).
// Checks the text only (no links are followed): for writes that must stay in a destination.
bool PathInsideFolder(const QString &folder, const QString &path);

// ---- Files and folders -----------------------------------------------------------------------

// Size in bytes; when the file cannot be opened shows
// "Fatal Error: Cannot open " + path + " (binary)" and returns 0.
qint64 FileSizeOf(const QString &path);

// The file's bytes as MIME Base64 in lines of 76 characters separated by CR LF. Throws
// EQuillError when the file cannot be read.
QString FileToBase64Text(const QString &path);
// Text from a file: UTF-8 when the bytes are valid UTF-8 (a byte order mark dropped), else the
// 8-bit Western text older programs wrote (windows-1252).
QString DecodeText(const QByteArray &bytes);
// Base64 text (line breaks and other non-Base64 characters are skipped) decoded into a file
// at path by the atomic writer: an existing file (or a link at path) is replaced only once the
// new one is complete. Files of the work folder pass wmScratch. Throws EQuillError when the
// file cannot be written (no partial file is left).
void Base64TextToFile(const QString &text, const QString &path, TWriteMode mode = wmDurable);
// The same two conversions without files.
QString BytesToBase64Text(const QByteArray &bytes);
QByteArray Base64TextToBytes(const QString &text);

bool FileExists(const QString &path); // a file (or a link to one), not a folder
bool DirectoryExists(const QString &path); // a folder (or a link to one)
bool PathExists(const QString &path); // either
bool ForceDirectories(const QString &path); // with missing parents; true when it exists after

// Adds the native separator "/" when the path does not end in "/" or "\".
QString IncludeTrailingBackslash(const QString &path);
// Removes one trailing "/" or "\" but keeps a root ("/", "C:\").
QString ExcludeTrailingBackslash(const QString &path);

// The part after the last "/" or "\" of a path or URL (also after "X:" of a drive path).
QString ExtractFileName(const QString &path);
// Everything up to and including the last separator; empty when there is none.
QString ExtractFilePath(const QString &path);
// The file name's extension from its last ".", dot included; empty when there is none.
QString ExtractFileExt(const QString &path);
// The file name (path removed) without its extension; empty when the name has no dot.
QString FileNameWithoutExt(const QString &path);
// path with its extension replaced by ext (ext includes the dot, or is empty).
QString ChangeFileExt(const QString &path, const QString &ext);

// Every subfolder of folder (not "." or ".."), sorted; full paths or names only.
QStringList ListSubfolders(const QString &folder, bool fullPaths);
// folder + "/" + name of every file whose name ends with mask (compared ignoring case, as
// "*" + mask), sorted; descends into subfolders when recursive.
QStringList FindFiles(const QString &folder, const QString &mask, bool recursive);
// The folder and all its contents, silently. Links inside are removed, never followed.
void DeleteFolderTree(const QString &path);

// ---- Colours -----------------------------------------------------------------------------

// In memory a colour is 0x00bbggrr (red in the low byte). kNoColor means "none".
using TColor = std::uint32_t;
inline constexpr TColor kNoColor = 0x1FFFFFFF; // 536870911

// "#rrggbb" in lower case; the empty string for kNoColor.
QString ColorToHtml(TColor colour);
// "#rrggbb" (any case) -> colour; kNoColor when text has at most six characters or is
// "transparent". Other text gives some value and never fails.
TColor HtmlToColor(const QString &text);
inline constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor(r & 0xff) | (TColor(g & 0xff) << 8) | (TColor(b & 0xff) << 16);
}

// ---- Pictures (through the installed picture services) -------------------------------------

// The picture's size and true; otherwise (unreadable picture, or no picture services
// installed) width = height = 50, the message "Invalid image file type or with wrong
// extension." and false.
bool GetImageSize(const QString &path, int &width, int &height);
// Writes the editing view's grid tile (size x size, white transparent, a one-pixel line of
// colour along the top and left edges) to GridTilePath(). False when no picture services
// are installed or the tile could not be written.
bool MakeGridTile(int size, TColor colour);

// ---- Texts of the component folder ---------------------------------------------------------
// Each throws EQuillError naming the file when it cannot be read.

QString DefaultCssText(); // Component/default.css
QString BgSoundScript(); // Component/JavaScripts/bgsound.js, read once and kept
QString SlideShowScript(); // Component/JavaScripts/slideshow.js
QString IFrameScript(bool firstPart); // Component/JavaScripts/iframe.js split at the first "==="
// A text file of the component folder (relative path with "/"), read as UTF-8.
QString ComponentFileText(const QString &relativePath);
