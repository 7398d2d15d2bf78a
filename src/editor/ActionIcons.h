#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

class QAction;

// Icons of the editing window's commands. Each command asks the desktop's icon theme for its
// freedesktop name first and falls back to our own drawing in the data folder's Icons/, so the
// window looks native where a theme has the icon and complete where it has not.
QIcon CommandIcon(const QString &actionName);
// Gives every action in the table its icon; actions without an entry keep none.
void ApplyCommandIcons(const QHash<QString, QAction *> &actions);
