/*
 * Gets a picture's link either from a replaceable handler or from the Hyperlink dialog, copying
 * the edited values back only on OK.
 */
#include "wAskLink.h"

#include "wHyperlink.h"

namespace {

std::function<bool(QString &, QString &, QString &)> &Handler()
{
    static std::function<bool(QString &, QString &, QString &)> handler;
    return handler;
}

std::function<const TXMLWebSite *()> &SiteOf()
{
    static std::function<const TXMLWebSite *()> siteOf;
    return siteOf;
}

} // namespace

void SetAskLinkHandler(std::function<bool(QString &, QString &, QString &)> handler)
{
    Handler() = std::move(handler);
}

void SetAskLinkSite(std::function<const TXMLWebSite *()> siteOf)
{
    SiteOf() = std::move(siteOf);
}

bool AskLink(QWidget *parent, QString &link, QString &target, QString &title)
{
    if (Handler())
        return Handler()(link, target, title);
    THyperlinkValues values {link, target, title, QString()};
    // The site function is called on each ask, so the dialog sees the site of that moment; without
    // one it gets null.
    if (!EditHyperlink(parent, SiteOf() ? SiteOf()() : nullptr, values, false))
        return false;
    link = values.link;
    target = values.target;
    title = values.title;
    return true;
}
