#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One verb of quillmark-cli ("info", "export" ...). Verbs register themselves with a static
// CliVerbRegistration in their own file.
struct CliVerb
{
    QString name;
    QString synopsis; // "info SITE.wss [--json]"
    QString description; // one line
    // Runs the verb with the arguments after its name; returns the process exit code.
    std::function<int(const QStringList &args)> run;
    // Whether the verb may draw pictures (fonts, a platform plugin); one that only reads a
    // project starts without them.
    bool draws = true;
};

// Exit codes shared by the verbs.
enum CliExit {
    ExitOk = 0,
    ExitFailed = 1,
    ExitLoadFailed = 2,
    ExitWriteFailed = 3,
    ExitUsage = 64,
};

QList<CliVerb> &CliVerbs();

struct CliVerbRegistration
{
    explicit CliVerbRegistration(CliVerb verb) { CliVerbs().append(std::move(verb)); }
};

// Writes text and a line end to stdout or stderr.
void CliOut(const QString &text);
void CliErr(const QString &text);

// text with its control characters written as escapes ("\n", "\t", "\x1b" ...). Names and
// paths from a project go through it before they reach a terminal, so that a crafted name
// cannot recolour, retitle or clear it.
QString CliShown(const QString &text);
// The same for JSON text: the control characters JSON leaves raw (U+007F to U+009F) as
// "\u00XX" escapes.
QString CliShownJson(const QString &json);
