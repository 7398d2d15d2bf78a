/*
 * Implements TPublishPages over public lists of names and extensions and a current index, so a
 * test can set them up and read back what the Publish dialog renamed or selected. The two lists
 * are indexed in step, and count() follows names alone.
 */
#pragma once

#include "cwPublishDialogRules.h"

#include <QStringList>

// The site's pages as the Publish dialog sees them, kept in lists the tests read back.
class FakePublishPages : public TPublishPages
{
public:
    FakePublishPages(QStringList pageNames, QStringList pageExts, int current)
        : names(std::move(pageNames))
        , exts(std::move(pageExts))
        , currentPage(current)
    {
    }
    QStringList names;
    QStringList exts;
    int currentPage;
    int count() const override { return int(names.size()); }
    QString name(int i) const override { return names.at(i); }
    QString ext(int i) const override { return exts.at(i); }
    void setName(int i, const QString &n) override { names[i] = n; }
    void setExt(int i, const QString &e) override { exts[i] = e; }
    int current() const override { return currentPage; }
    void setCurrent(int i) override { currentPage = i; }
};
