#pragma once

#include "cwPublishDialogRules.h"
#include "cwPublishRun.h"
#include "cwPublishSource.h"

class TXMLWebSite;

// The open site as the publish engine and the local publishing see it: its pages written by
// the page writer, and the project copy saved with its resources (never with FullPath).
class TSitePublishSource : public TPublishSource
{
public:
    explicit TSitePublishSource(TXMLWebSite &site)
        : m_site(site)
    {
    }
    TWrittenPages writePages(const QString &folder, bool allPages, const QString &resourceDir,
                             const QString &downloadDir) override;
    QList<TPublishFile> saveBackup(const QString &path, const QString &resourceDir, bool copyFiles,
                                   const QList<TPublishFile> &known) override;

    // The page output of the pages it writes: the site's own choice unless a caller (the
    // command line's --output) overrides it.
    TPageOutput output = TPageOutput::Site;

private:
    TXMLWebSite &m_site;
};

// The site's pages in display order for the Publish dialog's page boxes.
class TSitePublishPages : public TPublishPages
{
public:
    explicit TSitePublishPages(TXMLWebSite &site)
        : m_site(site)
    {
    }
    int count() const override;
    QString name(int index) const override;
    QString ext(int index) const override;
    void setName(int index, const QString &name) override;
    void setExt(int index, const QString &ext) override;
    int current() const override;
    void setCurrent(int index) override;

private:
    TXMLWebSite &m_site;
};
