// The editing window's Arrange menu and lock commands: aligns, the Align and Size dialogs,
// Group / UnGroup and the locks, enabled by what the selection holds.
#include "ArrangeCommands.h"
#include "dwWebPage.h"
#include "wArrangeDialogs.h"
#include "wEditMain.h"

#include <QMenu>

// Wires the Arrange commands to m_arrange and keeps their enabling and the Edit menu's Lock entry
// in step with the selection. updateArrangeActions, called from updateActions, enables the quick
// aligns, Group and the locks for any selection on a page, and Align and Size for two or more
// elements. It enables UnGroup when the selection has partners, and Lock All and Unlock All when
// the page has components. It then lets bindLockItem show Unlock instead of Lock when
// sel.allLocked() holds.
void TfrmEditMain::connectArrangeCommands()
{
    const QPair<const char *, Arrange::QuickAlign> quick[] = {
        {"actAlignLeft", Arrange::AlignLeft},
        {"actAlignRight", Arrange::AlignRight},
        {"actAlignTop", Arrange::AlignTop},
        {"actAlignBottom", Arrange::AlignBottom},
    };
    // The init-capture copies the binding, which a lambda cannot capture directly before C++20.
    for (const auto &[name, how] : quick)
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, how = how] { m_arrange->quickAlign(how); });
    connect(action(QStringLiteral("actAlign")), &QAction::triggered, this,
            &TfrmEditMain::alignDialog);
    connect(action(QStringLiteral("actSize")), &QAction::triggered, this,
            &TfrmEditMain::sizeDialog);

    // Group, UnGroup and the locks record their step; the window then shows what they change.
    auto attributes = [this](auto command) {
        return [this, command] {
            if (command()) {
                updateCaption();
                updateActions();
            }
        };
    };
    connect(action(QStringLiteral("actGroup")), &QAction::triggered, this,
            attributes([this] { return m_arrange->group(); }));
    connect(action(QStringLiteral("actUnGroup")), &QAction::triggered, this,
            attributes([this] { return m_arrange->unGroup(); }));
    connect(action(QStringLiteral("actLock")), &QAction::triggered, this,
            attributes([this] { return m_arrange->lock(true); }));
    connect(action(QStringLiteral("actUnlock")), &QAction::triggered, this,
            attributes([this] { return m_arrange->lock(false); }));
    connect(action(QStringLiteral("actLockAll")), &QAction::triggered, this,
            attributes([this] { return m_arrange->lockAll(true); }));
    connect(action(QStringLiteral("actUnlockAll")), &QAction::triggered, this,
            attributes([this] { return m_arrange->lockAll(false); }));
}

// Example: with allLocked true, actUnlock is inserted where actLock stood, takes Ctrl+L and
// actLock loses it; a later call with false swaps back.
void TfrmEditMain::bindLockItem(bool unlock)
{
    QAction *wanted = action(unlock ? QStringLiteral("actUnlock") : QStringLiteral("actLock"));
    // Nothing to do before createMenus has set m_editMenu, or when the wanted action is already
    // shown.
    if (!m_editMenu || wanted == m_lockItem)
        return;
    m_editMenu->insertAction(m_lockItem, wanted);
    m_editMenu->removeAction(m_lockItem);
    // One shortcut only, or Ctrl+L would be ambiguous.
    wanted->setShortcut(m_lockItem->shortcut());
    wanted->setShortcutContext(Qt::WindowShortcut);
    m_lockItem->setShortcut({});
    m_lockItem = wanted;
}

void TfrmEditMain::updateArrangeActions()
{
    const TSurfaceSelection &sel = m_controller->selection();
    const bool page = m_doc.page() != nullptr;
    const bool any = page && !sel.isEmpty();
    // Align and Size need two or more elements; their dialogs check the same count again.
    const bool several = page && sel.count() >= 2;
    for (const char *name : {"actAlignLeft", "actAlignRight", "actAlignTop", "actAlignBottom",
                             "actGroup", "actLock", "actUnlock"})
        action(QString::fromLatin1(name))->setEnabled(any);
    for (const char *name : {"actAlign", "actSize"})
        action(QString::fromLatin1(name))->setEnabled(several);
    action(QStringLiteral("actUnGroup"))->setEnabled(page && !sel.partners().isEmpty());
    // Lock All and Unlock All look at the whole page, not the selection.
    const bool elements = page && m_doc.page()->ComponentCount() > 0;
    action(QStringLiteral("actLockAll"))->setEnabled(elements);
    action(QStringLiteral("actUnlockAll"))->setEnabled(elements);
    bindLockItem(sel.allLocked());
}

void TfrmEditMain::alignDialog()
{
    // The guard repeats the enabling rule, so a trigger through another route cannot open the
    // dialog for fewer than two elements; a cancelled dialog changes nothing.
    if (m_controller->selection().count() < 2)
        return;
    TfrmAlign dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_arrange->align(dialog.horizontal(), dialog.vertical());
}

void TfrmEditMain::sizeDialog()
{
    if (m_controller->selection().count() < 2)
        return;
    TfrmSize dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_arrange->size(dialog.widthChoice(), dialog.heightChoice(), dialog.widthText(),
                    dialog.heightText());
}
