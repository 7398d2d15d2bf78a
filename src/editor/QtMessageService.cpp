/*
 * Maps the program's own button and icon codes to QMessageBox values and runs modal boxes over the
 * active window, giving back the caller's code for the button chosen.
 */
#include "QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::StandardButton Standard(int button)
{
    switch (button) {
    case TMessageService::Ok: return QMessageBox::Ok;
    case TMessageService::Cancel: return QMessageBox::Cancel;
    case TMessageService::Yes: return QMessageBox::Yes;
    case TMessageService::No: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon BoxIcon(TMessageService::Icon icon)
{
    switch (icon) {
    case TMessageService::Question: return QMessageBox::Question;
    case TMessageService::Warning: return QMessageBox::Warning;
    case TMessageService::Error: return QMessageBox::Critical;
    default: return QMessageBox::Information;
    }
}
} // namespace

// A plain notice with the information icon and a single Ok button; there is no answer to return.
void TQtMessageService::show(const QString &text)
{
    QMessageBox box(QMessageBox::Information, kMessageTitle, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

// The first offered button becomes the default. After exec the clicked button is turned back into
// its standard value and matched against the offered codes in their order, so the caller gets one
// of its own codes.
int TQtMessageService::ask(const QString &text, const QList<int> &buttons, Icon icon)
{
    QMessageBox box(BoxIcon(icon), kMessageTitle, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (int b : buttons)
        box.addButton(Standard(b));
    if (!buttons.isEmpty())
        box.setDefaultButton(Standard(buttons.first()));
    box.exec();
    const QMessageBox::StandardButton result = box.standardButton(box.clickedButton());
    for (int b : buttons)
        if (Standard(b) == result)
            return b;
    // Closing the box answers as Cancel when offered, else the last button.
    return buttons.contains(Cancel) ? int(Cancel) : (buttons.isEmpty() ? int(Ok) : buttons.last());
}
