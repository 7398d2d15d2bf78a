#pragma once

// The words and colours of the site templates. Everything here is ours: invented businesses,
// clubs and people, written for these templates.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

struct TTemplatePage
{
    QString name; // file name
    QString caption; // navigation button
    QString heading;
    QStringList paragraphs;
    QString aside; // text in the coloured box beside the picture
    int picture = 0; // which drawing: 0 landscape, 1 city, 2 abstract, 3 still life
};

struct TTemplate
{
    QString category;
    QString name; // folder and project file name
    QString title;
    QString motto;
    QColor primary, accent, paper, ink;
    QString navLook; // look id in the navigation bar style library
    QList<TTemplatePage> pages;
};

QList<TTemplate> Templates();
