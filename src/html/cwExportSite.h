#pragma once

#include "cwExportFiles.h"

#include <QString>
#include <QStringList>

#include <functional>

#include "gwErrors.h"

class TXMLWebSite;
class TXMLWebPage;

// A page or folder of the written site that could not be written (as opposed to bad input).
class EExportWriteError : public EQuillError
{
public:
    using EQuillError::EQuillError;
};

// What a run wrote and what it could not copy.
struct TExportReport
{
    QStringList pages; // file names of the pages written, in order
    int copied = 0; // listed files now in place
    QStringList missing; // sources that do not exist
    QStringList failed; // "source -> destination: reason" for copies that failed
    // "page: element: reason" for pictures the pages refer to that could not be made (a
    // placeholder stands in their place); the other pages and files are written all the same.
    QStringList unmade;
    QStringList renamed; // pages written under another file name than their own (IndexPages)
    QStringList privateCopied; // sources of the run's privateFiles that were copied
};

// Called after each page is written: (pages written so far, page count, page file name).
using TExportProgress = std::function<void(int done, int total, const QString &fileName)>;

// The file name a page is written under in the current run (IndexPages: one clean component,
// unique in the site); outside a run its name and extension reduced to one clean component.
QString PageOutputName(const TXMLWebPage &page);

// Writes every page of the site (export mode) into rootFolder and, when copyFiles, copies the
// listed files into rootFolder, rootFolder/resourceFolder and rootFolder/downloadFolder. Uses
// the current publish run (cwPublishRun.h) for settings; sets its site, style text and active
// content flag. A page that cannot be written raises EQuillError; a copy that fails is counted
// in the report, never passed over.
TExportReport ExportSite(TXMLWebSite &site, const QString &rootFolder,
                         const QString &resourceFolder, TExportFileList &fileList, bool copyFiles,
                         const QString &downloadFolder, const TExportProgress &progress = {});

// After an export in the current run: when a page used the active-content fix and the setting
// is on, the component folder's ac_activex.js is copied into rootFolder, counted in report.
void CopyActiveContentScript(const QString &rootFolder, TExportReport &report);

// "Send Page by Email": the page's files get their export names as for an export into folder
// (nothing is copied), and the page in preview mode, which refers to the local files, is
// written as folder/mail.html. Returns that path; raises EQuillError when it cannot be written.
QString WritePageForMail(TXMLWebSite &site, TXMLWebPage &page, const QString &folder);

// Every page in preview mode (local files as file URLs) into folder; nothing is copied.
TExportReport PreviewSite(TXMLWebSite &site, const QString &folder,
                          const TExportProgress &progress = {});

// Copies source to destination (overwriting) unless they are the same file. Throws nothing;
// returns an empty text on success, else the reason.
QString CopyExportFile(const QString &source, const QString &destination);

// Saves page text as written pages are saved (CR LF, the declared character set); raises
// EQuillError naming the file when it cannot be written.
void SavePageText(const QString &path, const QString &text, const QString &charset, bool declared);
