// The editing window's Cut, Copy and Paste on the element clipboard (the system clipboard).
#include "ClipboardCommands.h"
#include "wEditMain.h"
#include "wSiteContents.h"

#include <QClipboard>
#include <QGuiApplication>

void TfrmEditMain::connectClipboardCommands()
{
    connect(action(QStringLiteral("actCopy")), &QAction::triggered, this, [this] {
        m_clipboard->copy();
        updateActions();
    });
    connect(action(QStringLiteral("actCut")), &QAction::triggered, this,
            [this] { m_clipboard->cut(m_contents->elements()); });
    connect(action(QStringLiteral("actPaste")), &QAction::triggered, this,
            [this] { m_clipboard->paste(false); });
    // Another program (or another copy of this one) changing the clipboard changes Paste.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { updateClipboardActions(); });
}

void TfrmEditMain::updateClipboardActions()
{
    const bool copy = m_clipboard->canCopy();
    action(QStringLiteral("actCopy"))->setEnabled(copy);
    action(QStringLiteral("actCut"))->setEnabled(copy);
    const bool paste = m_clipboard->canPaste();
    action(QStringLiteral("actPaste"))->setEnabled(paste);
    if (m_contextPaste)
        m_contextPaste->setEnabled(paste);
}
