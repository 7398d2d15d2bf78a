#pragma once

#include <QString>

#include <functional>

class QWidget;

// The link of a picture in the element editors: address, target frame and title, asked for in
// one small window. Returns false when the user cancelled; the three are changed only on OK.
bool AskLink(QWidget *parent, QString &link, QString &target, QString &title);

// Tests answer the question themselves; an empty function restores the window.
void SetAskLinkHandler(std::function<bool(QString &link, QString &target, QString &title)> handler);
