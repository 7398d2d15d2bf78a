// quillmark-cli: exports, previews, publishes and inspects Quillmark sites without a window.

#include "CliVerb.h"
#include "gwFolders.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <memory>

// A function-local static is built on its first call, so the list exists whenever it is first
// reached, even from other files' static initialisation.
QList<CliVerb> &CliVerbs()
{
    static QList<CliVerb> verbs;
    return verbs;
}

// The text is converted to the local 8-bit encoding and ended with a newline; stdout is not
// flushed here.
void CliOut(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

void CliErr(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// Control characters are escaped so outside text prints on one line and cannot act on the
// terminal. Newline, carriage return and tab get their usual backslash forms, and any other
// control character becomes \x with at least two hex digits. Example: ESC (0x1b) becomes the four
// characters \x1b.
QString CliShown(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control) {
            shown += c;
            continue;
        }
        switch (c.unicode()) {
        case '\n':
            shown += QLatin1String("\\n");
            break;
        case '\r':
            shown += QLatin1String("\\r");
            break;
        case '\t':
            shown += QLatin1String("\\t");
            break;
        default:
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            break;
        }
    }
    return shown;
}

QString CliShownJson(const QString &json)
{
    QString shown;
    shown.reserve(json.size());
    for (const QChar c : json) {
        if (c.category() == QChar::Other_Control && c.unicode() >= 0x7f)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

static void printHelp()
{
    CliOut(QStringLiteral("Usage: quillmark-cli VERB [ARGUMENTS]\n\n"
                          "Works on Quillmark V2 site projects (.wss) without opening a window.\n\n"
                          "Verbs:"));
    // The list is copied, so the sort does not reorder the shared registry.
    QList<CliVerb> verbs = CliVerbs();
    std::sort(verbs.begin(), verbs.end(),
              [](const CliVerb &a, const CliVerb &b) { return a.name < b.name; });
    for (const CliVerb &verb : verbs)
        CliOut(QStringLiteral("  %1\n      %2").arg(verb.synopsis, verb.description));
    CliOut(QStringLiteral(
        "\nOptions:\n"
        "  --output classic|standards\n"
        "      export, preview and publish: write the pages as Classic HTML (HTML 4.01) or as\n"
        "      standards HTML (HTML5, UTF-8) for this run, whatever the site chose in\n"
        "      Format > Site Settings (standards HTML when it chose nothing)\n"
        "  --help    show this text"));
}

int main(int argc, char **argv)
{
    // Pictures (text as a picture, art text, shapes) need a QGuiApplication; no window is shown.
    // A verb that draws nothing starts without a platform plugin and fonts.
    const CliVerb *chosen = nullptr;
    // The verb is looked up before any application object exists, so its draws flag can decide
    // between QCoreApplication and QGuiApplication.
    if (argc > 1) {
        const QString name = QString::fromLocal8Bit(argv[1]);
        for (const CliVerb &verb : CliVerbs())
            if (verb.name == name)
                chosen = &verb;
    }
    std::unique_ptr<QCoreApplication> app;
    // A missing or unknown verb falls through to the QGuiApplication branch, so help and error
    // paths take the drawing setup too.
    if (chosen && !chosen->draws) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        EnsureRuntimeFolder();
        // A platform set by the user is kept; only an unset or empty variable becomes offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("quillmark-cli"));

    // Arguments are read back from Qt rather than argv, after the application object has taken any
    // Qt options it recognises.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help")
        || args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        printHelp();
        // No arguments at all is a usage error, while an explicit request for help exits with
        // success.
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    const QString name = args.takeFirst();
    // The first verb whose name matches runs, and its return value becomes the exit code.
    for (const CliVerb &verb : CliVerbs()) {
        if (verb.name == name)
            return verb.run(args);
    }
    CliErr(
        QStringLiteral("quillmark-cli: unknown verb \"%1\"; see quillmark-cli --help").arg(name));
    return ExitUsage;
}
