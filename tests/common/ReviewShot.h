// Pictures of windows for review by a person: saved as PNG files only when the environment
// variable QUILL_SHOTS names a folder; otherwise nothing happens.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QWidget>

inline void SaveReviewShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUILL_SHOTS");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
