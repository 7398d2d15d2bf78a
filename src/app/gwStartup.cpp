#include "gwStartup.h"

#include <QByteArray>
#include <QtGlobal>

QString PrepareWebEngineSandbox(unsigned euid)
{
    if (euid != 0)
        return {};
    // The editing surface never runs a page's own scripts (they are switched off in its page),
    // so the sandbox is a second wall here, not the only one.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool alreadyOff = qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0
        || flags.contains("--no-sandbox");
    if (!alreadyOff)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return QStringLiteral("quillmark: running as root: the web engine's sandbox is off. "
                          "Run Quillmark as an ordinary user to keep it on.");
}
