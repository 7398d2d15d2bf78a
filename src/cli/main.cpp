// quillmark-cli: exports, previews, publishes and inspects Quillmark sites without a window.

#include "CliVerb.h"
#include "gwFolders.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

QList<CliVerb> &CliVerbs()
{
    static QList<CliVerb> verbs;
    return verbs;
}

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

static void printHelp()
{
    CliOut(QStringLiteral("Usage: quillmark-cli VERB [ARGUMENTS]\n\n"
                          "Works on Quillmark V2 site projects (.wss) without opening a window.\n\n"
                          "Verbs:"));
    QList<CliVerb> verbs = CliVerbs();
    std::sort(verbs.begin(), verbs.end(),
              [](const CliVerb &a, const CliVerb &b) { return a.name < b.name; });
    for (const CliVerb &verb : verbs)
        CliOut(QStringLiteral("  %1\n      %2").arg(verb.synopsis, verb.description));
    CliOut(QStringLiteral("\n  --help    show this text"));
}

int main(int argc, char **argv)
{
    // Pictures (text as a picture, art text, shapes) need a QGuiApplication; no window is shown.
    EnsureRuntimeFolder();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quillmark-cli"));

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help")
        || args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        printHelp();
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    const QString name = args.takeFirst();
    for (const CliVerb &verb : CliVerbs()) {
        if (verb.name == name)
            return verb.run(args);
    }
    CliErr(QStringLiteral("quillmark-cli: unknown verb \"%1\"; see quillmark-cli --help").arg(name));
    return ExitUsage;
}
