/*
 * Holds the Publish dialog's state without its widgets. open loads the profiles, copies the
 * options, takes the local path from them and, for a remote destination, selects the profile named
 * by the last choice, then picks the starting page. The enabled flags and the Site Information
 * texts are worked out from Remote, Selected and LocalPath each time they are asked for. Profile
 * edits keep Selected either -1 or inside Profiles.sites. Page choices and edits go through Pages,
 * so nothing happens to pages while it is null. optionsToSave folds the state back into a
 * TPublishOptions.
 */
#include "cwPublishDialogRules.h"

#include "gwCommonFunc.h"
#include "gwMessages.h"

void TPublishDialogRules::open(const QString &publishDat, const TPublishOptions &options)
{
    // Cleared on each open, so only edits made since this opening report changed page names.
    PageNamesChanged = false;
    Profiles.load(publishDat);
    // A default selection that is kept for a local destination; the remote case replaces it from
    // the last choice just below.
    Selected = Profiles.sites.isEmpty() ? -1 : 0;
    Options = options;
    LocalPath = options.LastPath;
    // Any nonzero PublishType counts as remote, while optionsToSave writes back only 1 or 0.
    Remote = options.PublishType != 0;
    if (Remote)
        selectFromLastChoice();
    // Runs after Options is set, because pageChoices reads Options.SitePublish.
    choosePage(initialPageChoice());
}

int TPublishDialogRules::initialPageChoice() const
{
    // The page being edited stays the current one: filling the box must not make another
    // page current ("Publish current page" would then publish that one).
    const QList<int> pages = pageChoices();
    if (pages.isEmpty())
        return -1;
    // Example: with single-page publishing and current page 2, the choices are {2} and 2 is kept;
    // if the current page is not among the choices, the first choice is used.
    return Pages && pages.contains(Pages->current()) ? Pages->current() : pages.first();
}

void TPublishDialogRules::selectFromLastChoice()
{
    // An empty last choice falls back to the first profile; otherwise the profile is looked up by
    // its name.
    if (Options.LastChoice.isEmpty())
        Selected = Profiles.sites.isEmpty() ? -1 : 0;
    else
        Selected = Profiles.indexOf(Options.LastChoice);
}

void TPublishDialogRules::setPublishType(bool remote)
{
    // Selected is left as it is, so switching back to remote shows the same profile.
    Remote = remote;
}

void TPublishDialogRules::select(int index)
{
    // Any out-of-range index, such as the -1 of an emptied list, clears the selection, so
    // siteInformation never reads past the list.
    Selected = index >= 0 && index < Profiles.sites.size() ? index : -1;
}

bool TPublishDialogRules::publishEnabled() const
{
    // Example: with Remote false and LocalPath empty, Publish is disabled whatever profile is
    // selected.
    return Remote ? Selected >= 0 : !LocalPath.isEmpty();
}

bool TPublishDialogRules::profileButtonsEnabled() const
{
    return Remote && Selected >= 0;
}

QStringList TPublishDialogRules::siteInformation() const
{
    // Four empty texts keep the same shape as a filled answer, so the labels can be set by
    // position.
    if (Selected < 0)
        return {QString(), QString(), QString(), QString()};
    const TFTPSiteInfo &site = Profiles.sites.at(Selected);
    return {site.Host, QString::number(site.Port), site.RemoteFolder, site.UserName};
}

TFTPSiteInfo TPublishDialogRules::newProfile() const
{
    TFTPSiteInfo site;
    site.ProfileName = Profiles.proposeName();
    site.Passive = true;
    return site;
}

void TPublishDialogRules::addProfile(const TFTPSiteInfo &site)
{
    Profiles.sites.append(site);
    // The added profile becomes the selected one; with 3 profiles it gets index 3.
    Selected = int(Profiles.sites.size()) - 1;
}

void TPublishDialogRules::replaceProfile(int index, const TFTPSiteInfo &site)
{
    // Out-of-range indexes are ignored, and Selected does not change either way.
    if (index >= 0 && index < Profiles.sites.size())
        Profiles.sites[index] = site;
}

bool TPublishDialogRules::deleteSelected()
{
    if (Selected < 0)
        return false;
    const QString question
        = QStringLiteral("Are you sure you want to delete the remote site settings \r\n")
        + QLatin1Char('"') + Profiles.sites.at(Selected).ProfileName + QLatin1Char('"');
    if (AskMessageBox(question, {TMessageService::Yes, TMessageService::No},
                      TMessageService::Question)
        != TMessageService::Yes)
        return false;
    Profiles.sites.removeAt(Selected);
    // Example: deleting index 2 of 3 leaves 2 profiles, so Selected moves to 1; deleting index 0
    // of 3 keeps 0, which now names the former second profile.
    if (Profiles.sites.isEmpty())
        Selected = -1;
    else if (Selected >= Profiles.sites.size())
        Selected = int(Profiles.sites.size()) - 1;
    return true;
}

QList<int> TPublishDialogRules::pageChoices() const
{
    QList<int> pages;
    if (!Pages || Pages->count() == 0)
        return pages;
    // When publishing a single page, only the current page is offered, or nothing if no page is
    // current.
    if (!Options.SitePublish) {
        if (Pages->current() >= 0)
            pages.append(Pages->current());
        return pages;
    }
    for (int i = 0; i < Pages->count(); ++i)
        pages.append(i);
    return pages;
}

void TPublishDialogRules::choosePage(int index)
{
    if (!Pages || index < 0 || index >= Pages->count())
        return;
    ChosenPage = index;
    // Also makes the chosen page the one being edited, so publishing the current page acts on it.
    Pages->setCurrent(index);
}

QString TPublishDialogRules::chosenExtension() const
{
    if (!Pages || ChosenPage < 0)
        return {};
    const QString ext = Pages->ext(ChosenPage);
    // A page without its own extension uses the default, for example ".html".
    return ext.isEmpty() ? Options.DefaultExt : ext;
}

void TPublishDialogRules::editPageName(const QString &text)
{
    // Empty or unchanged text is not an edit, so nothing is checked or flagged.
    if (!Pages || ChosenPage < 0 || text.isEmpty() || text == Pages->name(ChosenPage))
        return;
    // A page name becomes a file name on the server: one clean name only.
    if (!IsCleanFileName(text)) {
        AskMessageBox(QStringLiteral("You can not use these character in page name :\r\n    "
                                     "\\ / : * ? \" < > |"),
                      {TMessageService::Ok}, TMessageService::Warning);
        return;
    }
    for (int i = 0; i < Pages->count(); ++i) {
        // The comparison ignores case, so "Index" is refused when another page is named "index".
        if (i != ChosenPage && Pages->name(i).compare(text, Qt::CaseInsensitive) == 0) {
            AskMessageBox(
                QStringLiteral("The new %1 name you selected is already in use.\r\nPlease "
                               "try a different name.")
                    .arg(QStringLiteral("page")),
                {TMessageService::Ok}, TMessageService::Warning);
            return;
        }
    }
    Pages->setName(ChosenPage, text);
    PageNamesChanged = true;
    // The box lists the page names, so it must be refilled; this code only sets the flag.
    RefillPages = true;
}

void TPublishDialogRules::editExtension(const QString &text)
{
    if (!Pages || ChosenPage < 0 || text.isEmpty() || text == Pages->ext(ChosenPage))
        return;
    // Example: "htm" becomes ".htm", while ".htm" is kept as it is.
    const QString ext = extensionOnFocusOut(text);
    // The extension ends a file name on the server: "." and one clean name.
    if (!IsCleanFileName(ext.mid(1)))
        return;
    Pages->setExt(ChosenPage, ext);
    // RefillPages stays as it is, because extensions do not appear in the name list.
    PageNamesChanged = true;
}

QString TPublishDialogRules::extensionOnFocusOut(const QString &text)
{
    return text.startsWith(QLatin1Char('.')) ? text : QLatin1Char('.') + text;
}

void TPublishDialogRules::setPageRange(bool site)
{
    Options.SitePublish = site;
    // Publishing a single page turns the backup off.
    if (!site)
        Options.Backup = false;
    // The page choices depend on the range, so the chosen page is picked again.
    choosePage(initialPageChoice());
}

TPublishOptions TPublishDialogRules::optionsToSave() const
{
    TPublishOptions options = Options;
    options.PublishType = Remote ? 1 : 0;
    // LastChoice holds the profile name for a remote destination and the local path otherwise;
    // LastPath always keeps the local path.
    options.LastChoice = Remote
        ? (Selected >= 0 ? Profiles.sites.at(Selected).ProfileName : QString())
        : LocalPath;
    options.LastPath = LocalPath;
    return options;
}
