/*
 * Holds the process-wide message service in a function-local static that starts as the console
 * service. ShowMessageBox and AskMessageBox are routed to whichever service is installed.
 */
#include "gwMessages.h"

#include <cstdio>

namespace {
std::unique_ptr<TMessageService> &currentService()
{
    static std::unique_ptr<TMessageService> service = std::make_unique<TConsoleMessageService>();
    return service;
}
} // namespace

void TConsoleMessageService::show(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

int TConsoleMessageService::ask(const QString &text, const QList<int> &buttons, Icon)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    // With no buttons given, Ok is returned.
    return buttons.isEmpty() ? int(Ok) : buttons.first();
}

TMessageService &MessageService()
{
    return *currentService();
}

std::unique_ptr<TMessageService> SetMessageService(std::unique_ptr<TMessageService> service)
{
    std::unique_ptr<TMessageService> previous = std::move(currentService());
    // A null argument reinstalls a console service, so MessageService never dereferences null.
    currentService() = service ? std::move(service) : std::make_unique<TConsoleMessageService>();
    return previous;
}

void ShowMessageBox(const QString &text)
{
    MessageService().show(text);
}

int AskMessageBox(const QString &text, const QList<int> &buttons, TMessageService::Icon icon)
{
    return MessageService().ask(text, buttons, icon);
}
