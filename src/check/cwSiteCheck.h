#pragma once

// The check of a whole site before it is published: links that lead nowhere, files that are
// gone or are not what they claim to be, pages nobody can reach, and the smaller things that
// make a site worse for its visitors. No widget code: the command-line program, the editor's
// check window and the publish dialog all show the same findings.

#include <QList>
#include <QString>
#include <QStringList>

class TXMLWebSite;

enum class TCheckSeverity { Info = 0, Warning = 1, Error = 2 };

struct TCheckFinding
{
    TCheckSeverity severity = TCheckSeverity::Info;
    QString code; // stable key for programs: "page-link", "missing-file" ...
    QString pageId; // empty for findings about the whole site
    QString pageName;
    QString elementId; // empty for findings about a page
    QString message; // one line for people
    QString path; // the file concerned, when there is one
};

struct TCheckOptions
{
    // Elements reaching beyond this many pixels make visitors with smaller windows scroll
    // sideways.
    int visibleWidth = 1024;
    // The program's component folder (with a trailing slash), where the script catalogue is;
    // empty: script elements are not compared with the catalogue.
    QString componentFolder;
};

// Every finding, page by page in display order, then the findings about the whole site.
QList<TCheckFinding> CheckSite(const TXMLWebSite &site, const TCheckOptions &options = {});

// The files the pages name that do not exist, each once (what an export cannot copy). Only
// their existence is looked at, so this costs far less than the whole check.
QStringList MissingSiteFiles(const TXMLWebSite &site);

// The files the pages name that the check reports as private ("private-file": in a hidden or
// system folder), each once; export and publishing name them when they send them. Only their
// place is looked at, so this costs far less than the whole check.
QStringList PrivateSiteFiles(const TXMLWebSite &site);

// "error", "warning", "info".
QString CheckSeverityName(TCheckSeverity severity);
int CountFindings(const QList<TCheckFinding> &findings, TCheckSeverity severity);

// The files a publish would send that may hold private data (hidden files, system folders, a
// file that is not the picture or media it claims to be), each path once. A project received
// from someone else can name any readable file; these must be shown to the user before they
// leave the computer.
QStringList PrivateFilePaths(const QList<TCheckFinding> &findings);
