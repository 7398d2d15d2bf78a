#pragma once

#include "gwMessages.h"

class QWidget;

// Message boxes of the running program: titled "Quillmark V2", over the active window.
class TQtMessageService : public TMessageService
{
public:
    void show(const QString &text) override;
    int ask(const QString &text, const QList<int> &buttons, Icon icon) override;
};
