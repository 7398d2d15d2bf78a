#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Message boxes as the model and the writers see them. The model never includes a widget
// header: the editor installs a Qt implementation, the command-line program and the tests
// keep the console one (or a recording fake).
class TMessageService
{
public:
    enum Button { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
    enum Icon { Information, Question, Warning, Error };

    virtual ~TMessageService() = default;
    // A box titled "Quillmark V2" with the information icon and an OK button.
    virtual void show(const QString &text) = 0;
    // A box with the given buttons (a list of Button values) and icon; returns the button pressed.
    virtual int ask(const QString &text, const QList<int> &buttons, Icon icon) = 0;
};

// Writes messages to stderr; questions are answered with their first button.
class TConsoleMessageService : public TMessageService
{
public:
    void show(const QString &text) override;
    int ask(const QString &text, const QList<int> &buttons, Icon icon) override;
};

// The service in use; the console one until another is installed. Installing returns the
// previous one so that tests can restore it.
TMessageService &MessageService();
std::unique_ptr<TMessageService> SetMessageService(std::unique_ptr<TMessageService> service);

inline const QString kMessageTitle = QStringLiteral("Quillmark V2");

void ShowMessageBox(const QString &text);
int AskMessageBox(const QString &text, const QList<int> &buttons,
                  TMessageService::Icon icon = TMessageService::Question);
