#pragma once

#include "cwFtpSiteInfo.h"

#include <QString>
#include <QStringList>

// The options of the Publish dialog kept in Config.Dat, section Publish, with the start-up
// values of section Export it starts from.
struct TPublishOptions
{
    int PublishType = 1; // 1 remote site (FTP), 0 local folder
    QString LastChoice;
    QString LastPath;
    bool Backup = true;
    bool SitePublish = true;
    bool PublishAll = true;
    QString SubDir = QStringLiteral("images");
    QString DlSubDir = QStringLiteral("files");
    QString DefaultExt = QStringLiteral(".html");
    // Beyond a plain publication (see TPublishEngine), all off unless the user turned them on.
    bool ChangedOnly = false;
    bool Staged = false;
    bool Verify = false;
    bool DeleteOrphans = false;
    // The site check runs before the Publish dialog opens.
    bool CheckFirst = true;
};

// The pages of the open site as the page boxes of the Publish dialog see them.
class TPublishPages
{
public:
    virtual ~TPublishPages() = default;
    virtual int count() const = 0; // in site (display) order
    virtual QString name(int index) const = 0;
    virtual QString ext(int index) const = 0;
    virtual void setName(int index, const QString &name) = 0;
    virtual void setExt(int index, const QString &ext) = 0;
    virtual int current() const = 0;
    virtual void setCurrent(int index) = 0; // makes the page the one being edited
};

// The rules of the "Publish" dialog without its widgets: which profile is selected, what is
// enabled, what the Site Information labels say, and the page-name and extension edits. The
// window shows this state after every call.
class TPublishDialogRules
{
public:
    TPublishProfiles Profiles;
    TPublishOptions Options;
    TPublishPages *Pages = nullptr;
    bool Remote = true;
    int Selected = -1;
    QString LocalPath;
    bool PageNamesChanged = false;

    // Opening: the profiles from `publishDat`, then the options.
    void open(const QString &publishDat, const TPublishOptions &options);
    // A click on either destination radio.
    void setPublishType(bool remote);
    void select(int index);

    bool publishEnabled() const;
    bool profileButtonsEnabled() const; // "&Modify..." and "&Delete"
    // Host, port, folder and user name of the selected profile; empty texts when none.
    QStringList siteInformation() const;

    // "&New...": the record "Remote Site Settings" starts from.
    TFTPSiteInfo newProfile() const;
    void addProfile(const TFTPSiteInfo &site);
    void replaceProfile(int index, const TFTPSiteInfo &site);
    // Asks first; true when the profile was deleted.
    bool deleteSelected();

    // Page boxes. The page-name box lists these pages (indexes into Pages).
    QList<int> pageChoices() const;
    // The line the page-name box shows when it is filled: the current page's (every choice
    // list holds it), else the first; -1 when there are no pages.
    int initialPageChoice() const;
    int ChosenPage = -1;
    bool RefillPages = false;
    void choosePage(int index);
    QString chosenExtension() const;
    void editPageName(const QString &text);
    void editExtension(const QString &text);
    static QString extensionOnFocusOut(const QString &text);
    // Either page-range radio; `site` is "Publish all pages in my site".
    void setPageRange(bool site);

    // "&Publish": the options to save.
    TPublishOptions optionsToSave() const;

private:
    void selectFromLastChoice();
};
