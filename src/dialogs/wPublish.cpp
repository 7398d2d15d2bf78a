/*
 * Builds the Publish window from two tabs, loads the saved options and the profile file into a
 * TPublishDialogRules object, and keeps the widgets and those rules in step. Widget signals write
 * into the rules, and showRules, fillSites and fillPages push the rules' state back into the
 * widgets. m_updating is raised around each such push, so the handlers that test it ignore the
 * signals the setters emit. Publish saves the options, then hands the chosen settings either to a
 * TPublishEngine shown in TfrmPublishState or to a TLocalPublish run in place. done saves the
 * profile list once, however the window closes.
 */
#include "wPublish.h"

#include "cwCurlFtpClient.h"
#include "cwLocalPublish.h"
#include "cwPublishEngine.h"
#include "cwPublishOptions.h"
#include "gwConfig.h"
#include "gwDesktop.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwMessages.h"
#include "wPublishNewFTP.h"
#include "wPublishState.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The rules object takes the page list, saved options and profile file here; the widgets then
// mirror it, and the Publish button stays disabled until showRules finds the rules ready.
TfrmPublish::TfrmPublish(TPublishPages *pages, TPublishSource *source, const QString &siteFileName,
                         QWidget *parent)
    : QDialog(parent)
    , m_source(source)
    , m_siteFileName(siteFileName)
{
    setWindowTitle(QStringLiteral("Publish"));
    tabs = new QTabWidget;
    // The tabs are built first because every step below writes into widgets they create.
    tabs->addTab(makeDestinationTab(), QStringLiteral("Publish Destination"));
    tabs->addTab(makePageTab(), QStringLiteral("Page Options"));
    btnPublish = new QPushButton(QStringLiteral("&Publish"));
    btnPublish->setDefault(true);
    btnPublish->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPublish);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    connect(btnPublish, &QPushButton::clicked, this, &TfrmPublish::btnPublishClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: first tab, subfolder names, profiles, options, page boxes.
    tabs->setCurrentIndex(0);
    // Pages must be set before fillPages runs, which leaves the page list empty while it is null.
    m_rules.Pages = pages;
    const TPublishOptions options = LoadPublishOptions();
    EditSubDir->setText(options.SubDir);
    edtDownload->setText(options.DlSubDir);
    // The rules read the profile list from Publish.dat in the user folder, together with the
    // options just loaded.
    m_rules.open(UserFolder() + QStringLiteral("Publish.dat"), options);
    // A failed read only warns: the window still opens, with whatever the profile list holds.
    if (m_rules.Profiles.loadFailed())
        ShowMessageBox(QStringLiteral("The publishing profiles could not be read; changes to them "
                                      "will not be saved."));
    // While the flag is up, rbPublishSite's handler neither changes the page range nor refills the
    // pages, and cbCheckFirst's handler writes nothing to the config file. The cbBackup and
    // change-option handlers still copy each value into m_rules.Options.
    m_updating = true;
    EditLocalPath->setText(m_rules.LocalPath);
    // Both buttons of each pair are set, so the saved choice shows whichever button was checked
    // before.
    rbPublishSite->setChecked(options.SitePublish);
    rbPublishPage->setChecked(!options.SitePublish);
    rbPublishAll->setChecked(options.PublishAll);
    rbPublishHtmlOnly->setChecked(!options.PublishAll);
    cbBackup->setChecked(options.Backup);
    cbChangedOnly->setChecked(options.ChangedOnly);
    cbStaged->setChecked(options.Staged);
    cbVerify->setChecked(options.Verify);
    cbDeleteOrphans->setChecked(options.DeleteOrphans);
    cbCheckFirst->setChecked(options.CheckFirst);
    m_updating = false;
    // Sites are filled before showRules, since showRules selects a row of that list by the rules'
    // Selected index.
    fillSites();
    fillPages();
    showRules();
}

TfrmPublish::~TfrmPublish() = default;

// Builds the destination tab: the remote-profile list with its read-only details and buttons, and
// the local folder field. Its handlers pass each choice to the rules and redraw through showRules.
QWidget *TfrmPublish::makeDestinationTab()
{
    auto *tab = new QWidget;
    rbFTP = new QRadioButton(QStringLiteral("Remote Sites"));
    // Remote starts checked only as a default; showRules then checks whichever side m_rules.Remote
    // names.
    rbFTP->setChecked(true);
    rbLocal = new QRadioButton(QStringLiteral("Local Directory"));
    lbSites = new QListWidget;
    lblHost = new QLabel;
    lblPort = new QLabel;
    lblFolder = new QLabel;
    lblUser = new QLabel;
    auto *info = new QGroupBox(QStringLiteral(" Site Information "));
    auto *infoForm = new QFormLayout(info);
    infoForm->addRow(QStringLiteral("Host : "), lblHost);
    infoForm->addRow(QStringLiteral("Port : "), lblPort);
    infoForm->addRow(QStringLiteral("Folder : "), lblFolder);
    infoForm->addRow(QStringLiteral("User: "), lblUser);
    btnNew = new QPushButton(QStringLiteral("&New..."));
    btnModify = new QPushButton(QStringLiteral("&Modify..."));
    btnDelete = new QPushButton(QStringLiteral("&Delete"));
    EditLocalPath = new QLineEdit;
    btnBrowse = new QPushButton(QStringLiteral("Browse..."));

    auto *siteButtons = new QVBoxLayout;
    siteButtons->addWidget(btnNew);
    siteButtons->addWidget(btnModify);
    siteButtons->addWidget(btnDelete);
    siteButtons->addStretch();
    auto *sites = new QHBoxLayout;
    sites->addWidget(lbSites, 1);
    sites->addWidget(info, 1);
    sites->addLayout(siteButtons);
    auto *local = new QHBoxLayout;
    local->addWidget(EditLocalPath, 1);
    local->addWidget(btnBrowse);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(rbFTP);
    layout->addLayout(sites);
    layout->addWidget(rbLocal);
    layout->addLayout(local);

    // toggled fires for the button turning off as well; acting only when on means each switch
    // calls setPublishType once.
    connect(rbFTP, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_updating) {
            m_rules.setPublishType(true);
            showRules();
        }
    });
    connect(rbLocal, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_updating) {
            m_rules.setPublishType(false);
            showRules();
        }
    });
    // Clearing or refilling the list also changes the current row (to -1 on clear), so the guard
    // keeps fillSites and showRules from reselecting in the rules.
    connect(lbSites, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_updating) {
            m_rules.select(row);
            showRules();
        }
    });
    // A double click opens the same editor as Modify, for the profile the rules hold selected.
    connect(lbSites, &QListWidget::itemDoubleClicked, this, &TfrmPublish::btnModifyClick);
    connect(btnNew, &QPushButton::clicked, this, &TfrmPublish::btnNewClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmPublish::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmPublish::btnDeleteClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmPublish::btnBrowseClick);
    // This handler has no m_updating guard: each text change, typed or set in code, stores the
    // path in the rules and re-runs showRules, so the Publish button follows the new path.
    connect(EditLocalPath, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_rules.LocalPath = text;
        showRules();
    });
    return tab;
}

// Builds the page-options tab: page name and extension boxes, subfolder fields, range and content
// choices, and the change options. Each handler copies its widget's value into m_rules or
// m_rules.Options.
QWidget *TfrmPublish::makePageTab()
{
    auto *tab = new QWidget;
    cbbPages = new QComboBox;
    // Editable with NoInsert: typed text renames the chosen page through editPageName instead of
    // adding an entry.
    cbbPages->setEditable(true);
    cbbPages->setInsertPolicy(QComboBox::NoInsert);
    cbbExt = new QComboBox;
    cbbExt->setEditable(true);
    cbbExt->setInsertPolicy(QComboBox::NoInsert);
    // Only suggestions; any typed extension is accepted and passed to the rules.
    cbbExt->addItems({".html", ".htm", ".shtml", ".php", ".asp"});
    EditSubDir = new QLineEdit;
    edtDownload = new QLineEdit;
    rbPublishPage = new QRadioButton(QStringLiteral("Publish current page"));
    rbPublishSite = new QRadioButton(QStringLiteral("Publish all pages in my site"));
    rbPublishAll = new QRadioButton(QStringLiteral("Publish all files"));
    rbPublishHtmlOnly = new QRadioButton(QStringLiteral("Publish html files only "));
    cbBackup = new QCheckBox(QStringLiteral("Auto backup .wss file when publishing"));
    cbChangedOnly = new QCheckBox(QStringLiteral("Only changed files"));
    cbChangedOnly->setToolTip(QStringLiteral(
        "Sends only the files that changed since the last publication to this destination, "
        "and those missing there or of another size"));
    cbStaged = new QCheckBox(QStringLiteral("Go live at once"));
    cbStaged->setToolTip(QStringLiteral("Uploads under temporary names and puts every file in "
                                        "place only when all of them arrived"));
    cbVerify = new QCheckBox(QStringLiteral("Verify"));
    cbVerify->setToolTip(
        QStringLiteral("Compares the sizes on the server with what was sent, after the run"));
    cbDeleteOrphans = new QCheckBox(QStringLiteral("Delete files the site no longer has"));
    cbDeleteOrphans->setToolTip(
        QStringLiteral("Deletes the files an earlier publication sent that the site no longer "
                       "has, after showing them; only when all pages and files are published"));
    cbCheckFirst = new QCheckBox(QStringLiteral("Check the site before publishing"));
    cbCheckFirst->setToolTip(QStringLiteral("Runs the site check before this window opens and "
                                            "shows what it finds"));

    auto *names = new QGroupBox(QStringLiteral("File Names and Extensions:"));
    auto *namesLayout = new QHBoxLayout(names);
    namesLayout->addWidget(cbbPages, 2);
    namesLayout->addWidget(cbbExt, 1);
    auto *folders = new QFormLayout;
    folders->addRow(QStringLiteral("Subfolder for images:"), EditSubDir);
    folders->addRow(QStringLiteral("Subfolder for linked files:"), edtDownload);
    auto *range = new QGroupBox(QStringLiteral("Page Range "));
    auto *rangeLayout = new QVBoxLayout(range);
    rangeLayout->addWidget(rbPublishPage);
    rangeLayout->addWidget(rbPublishSite);
    auto *option = new QGroupBox(QStringLiteral("Publish Option"));
    auto *optionLayout = new QVBoxLayout(option);
    optionLayout->addWidget(rbPublishAll);
    optionLayout->addWidget(rbPublishHtmlOnly);
    optionLayout->addWidget(cbBackup);
    auto *changes = new QGroupBox(QStringLiteral("Changes"));
    auto *changesLayout = new QVBoxLayout(changes);
    for (QCheckBox *box : {cbChangedOnly, cbStaged, cbVerify, cbDeleteOrphans, cbCheckFirst})
        changesLayout->addWidget(box);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(names);
    layout->addLayout(folders);
    layout->addWidget(range);
    layout->addWidget(option);
    layout->addWidget(changes);

    // activated comes only from a user's choice; each item's data holds the page's index in Pages,
    // not its row. The page's extension is then shown with the flag raised, so it is not sent back
    // through editExtension.
    connect(cbbPages, &QComboBox::activated, this, [this](int row) {
        m_rules.choosePage(cbbPages->itemData(row).toInt());
        m_updating = true;
        cbbExt->setEditText(m_rules.chosenExtension());
        m_updating = false;
    });
    // editTextChanged also fires on clear, addItem, setCurrentIndex and setEditText, so only
    // unguarded text counts as an edit.
    connect(cbbPages, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!m_updating)
            m_rules.editPageName(text);
    });
    connect(cbbExt, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!m_updating)
            m_rules.editExtension(text);
    });
    // The extension filter watches the line edit, where focus leaves; the page filter watches the
    // combo box itself, which receives the press that opens the list.
    cbbExt->lineEdit()->installEventFilter(this);
    cbbPages->installEventFilter(this);
    // Turning the range to the current page also unchecks Backup, whose own handler then clears
    // Options.Backup. The page list is rebuilt for the new range.
    connect(rbPublishSite, &QRadioButton::toggled, this, [this](bool site) {
        if (m_updating)
            return;
        m_rules.setPageRange(site);
        if (!site)
            cbBackup->setChecked(false);
        fillPages();
    });
    connect(cbBackup, &QCheckBox::toggled, this, [this](bool on) { m_rules.Options.Backup = on; });
    // Each pair ties a check box to a bool member of TPublishOptions, so one loop wires four
    // boxes; CheckFirst is wired on its own below.
    const std::pair<QCheckBox *, bool TPublishOptions::*> changeOptions[] = {
        {cbChangedOnly, &TPublishOptions::ChangedOnly},
        {cbStaged, &TPublishOptions::Staged},
        {cbVerify, &TPublishOptions::Verify},
        {cbDeleteOrphans, &TPublishOptions::DeleteOrphans},
    };
    // The init-capture copies the member pointer; in C++17 a lambda cannot capture a structured
    // binding directly.
    for (const auto &[box, field] : changeOptions)
        connect(box, &QCheckBox::toggled, this,
                [this, field = field](bool on) { m_rules.Options.*field = on; });
    // Choosing "html files only" turns rbPublishAll off, which stores PublishAll as false.
    connect(rbPublishAll, &QRadioButton::toggled, this,
            [this](bool on) { m_rules.Options.PublishAll = on; });
    // The check runs before this window opens, so the choice is kept at once, even when the
    // window is cancelled.
    connect(cbCheckFirst, &QCheckBox::toggled, this, [this](bool on) {
        // The rules take the value even while the flag is up; only a user's change reaches the
        // config file.
        m_rules.Options.CheckFirst = on;
        if (m_updating)
            return;
        ConfigIni().WriteBool(QStringLiteral("Publish"), QStringLiteral("CheckBeforePublish"), on);
        // A failed save only warns; the box keeps its new state.
        if (!ConfigIni().Save())
            ShowMessageBox(QStringLiteral("The settings could not be saved to Config.Dat."));
    });
    return tab;
}

// Adds a dot-check to the extension box on focus-out and a lazy refresh of the page names when the
// page box is pressed; the event is passed on in both cases, never consumed.
bool TfrmPublish::eventFilter(QObject *watched, QEvent *event)
{
    // For example, leaving the box with "html" sends "html" to extensionOnFocusOut and shows what
    // it returns; text already starting with a dot, or empty, is left as it is.
    if (watched == cbbExt->lineEdit() && event->type() == QEvent::FocusOut) {
        const QString text = cbbExt->currentText();
        if (!text.isEmpty() && !text.startsWith(QLatin1Char('.'))) {
            m_updating = true;
            // The flag keeps the replaced text from reaching editExtension.
            cbbExt->setEditText(TPublishDialogRules::extensionOnFocusOut(text));
            m_updating = false;
        }
    }
    // The page names changed: the drop-down shows them afresh when it opens.
    if (watched == cbbPages && event->type() == QEvent::MouseButtonPress && m_rules.RefillPages) {
        // The flag is cleared first, so the names are rebuilt once per change, not on every press.
        m_rules.RefillPages = false;
        // Renaming the current item would replace the edit text, so the typed text is saved and
        // restored.
        const QString text = cbbPages->currentText();
        m_updating = true;
        for (int i = 0; i < cbbPages->count(); ++i)
            cbbPages->setItemText(i, m_rules.Pages->name(cbbPages->itemData(i).toInt()));
        cbbPages->setEditText(text);
        m_updating = false;
    }
    return QDialog::eventFilter(watched, event);
}

// Rebuilds the profile list from the rules; the selection is put back later by showRules.
void TfrmPublish::fillSites()
{
    m_updating = true;
    lbSites->clear();
    for (const TFTPSiteInfo &site : std::as_const(m_rules.Profiles.sites))
        lbSites->addItem(site.ProfileName);
    m_updating = false;
}

// Rebuilds the page box from pageChoices, each entry holding its page index as data, then selects
// initialPageChoice and shows that page's extension.
void TfrmPublish::fillPages()
{
    m_updating = true;
    cbbPages->clear();
    if (m_rules.Pages) {
        for (int index : m_rules.pageChoices())
            cbbPages->addItem(m_rules.Pages->name(index), index);
    }
    const int line = cbbPages->findData(m_rules.initialPageChoice());
    // findData gives -1 when initialPageChoice is not in the list; then no page is chosen and the
    // extension box keeps its text.
    if (line >= 0) {
        cbbPages->setCurrentIndex(line);
        m_rules.choosePage(cbbPages->itemData(line).toInt());
        cbbExt->setEditText(m_rules.chosenExtension());
    }
    m_updating = false;
}

// Pushes the whole rule state into the destination widgets and the Publish button. Remote enables
// the profile side, local the folder side.
void TfrmPublish::showRules()
{
    m_updating = true;
    rbFTP->setChecked(m_rules.Remote);
    rbLocal->setChecked(!m_rules.Remote);
    lbSites->setEnabled(m_rules.Remote);
    btnNew->setEnabled(m_rules.Remote);
    btnModify->setEnabled(m_rules.profileButtonsEnabled());
    btnDelete->setEnabled(m_rules.profileButtonsEnabled());
    EditLocalPath->setEnabled(!m_rules.Remote);
    btnBrowse->setEnabled(!m_rules.Remote);
    cbStaged->setEnabled(m_rules.Remote); // a folder receives each file whole already
    // setCurrentRow(-1) leaves no current row, but a highlighted row can remain, so the selection
    // is cleared too.
    lbSites->setCurrentRow(m_rules.Selected);
    if (m_rules.Selected < 0)
        lbSites->clearSelection();
    // Indexes 0 to 3 are read, so siteInformation must return at least four entries: host, port,
    // folder and user.
    const QStringList info = m_rules.siteInformation();
    lblHost->setText(info.at(0));
    lblPort->setText(info.at(1));
    lblFolder->setText(info.at(2));
    lblUser->setText(info.at(3));
    btnPublish->setEnabled(m_rules.publishEnabled());
    m_updating = false;
}

// Index -1 tells the editor the profile is new. A cancelled editor changes nothing; otherwise the
// list is rebuilt and showRules restores the selection.
void TfrmPublish::btnNewClick()
{
    TfrmPublishNewSite dialog(m_rules.newProfile(), m_rules.Profiles, -1, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_rules.addProfile(dialog.site());
    fillSites();
    showRules();
}

// The editor gets a copy of the selected profile and its index; only an accepted edit replaces the
// entry in the rules.
void TfrmPublish::btnModifyClick()
{
    if (m_rules.Selected < 0)
        return;
    const int index = m_rules.Selected;
    TfrmPublishNewSite dialog(m_rules.Profiles.sites.at(index), m_rules.Profiles, index, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_rules.replaceProfile(index, dialog.site());
    fillSites();
    showRules();
}

// Nothing is redrawn when deleteSelected reports that it deleted nothing.
void TfrmPublish::btnDeleteClick()
{
    if (!m_rules.deleteSelected())
        return;
    fillSites();
    showRules();
}

// The browser starts at the current path; the chosen folder gets a trailing backslash, and setText
// passes it to the rules through the textChanged handler.
void TfrmPublish::btnBrowseClick()
{
    QString folder;
    if (DesktopServices().BrowseForFolder(QStringLiteral("Select Publish Folder"),
                                          EditLocalPath->text(), folder))
        EditLocalPath->setText(IncludeTrailingBackslash(folder));
}

// The options are saved before anything runs, even when there is no source; a failed save only
// warns and the publication still goes ahead.
void TfrmPublish::btnPublishClick()
{
    if (!SavePublishOptions(m_rules.optionsToSave()))
        ShowMessageBox(QStringLiteral("The settings could not be saved to Config.Dat."));
    if (!m_source)
        return;
    if (m_rules.Remote)
        runRemote();
    else
        runLocal();
}

// Runs an upload to the selected profile. The dialog hides while TfrmPublishState shows the run
// and returns if the run window is dismissed without Exit.
void TfrmPublish::runRemote()
{
    // No selected profile or no host: the click does nothing and the window stays open.
    if (m_rules.Selected < 0)
        return;
    // A reference into the rules' list, so a password typed below stays in that entry for later
    // runs from this window.
    TFTPSiteInfo &profile = m_rules.Profiles.sites[m_rules.Selected];
    if (profile.Host.isEmpty())
        return;
    if (profile.Password.isEmpty() && profile.PasswordUnknown) {
        // No keyring answered: ask, and keep the answer in memory for this session only.
        bool ok = false;
        // Cancelling the prompt abandons the run; an empty password that was accepted is stored
        // and used.
        const QString password = QInputDialog::getText(
            this, kMessageTitle, QStringLiteral("Password for %1:").arg(profile.UserName),
            QLineEdit::Password, QString(), &ok);
        if (!ok)
            return;
        profile.Password = password;
    }
    // The client and engine live on this stack frame through state.exec(); the state window only
    // holds a pointer to the engine.
    TCurlFtpClient client;
    TPublishEngine run(&client);
    run.Backup = cbBackup->isChecked();
    run.AllPages = rbPublishSite->isChecked();
    run.AllFiles = rbPublishAll->isChecked();
    run.setResourceDir(EditSubDir->text());
    run.setDownloadDir(edtDownload->text());
    run.setProfile(profile);
    run.SiteFileName = m_siteFileName;
    // A work folder is made when none exists yet.
    run.WorkFolder = WorkFolder().isEmpty() ? MakeWorkFolder() : WorkFolder();
    run.ActiveContentScript = ComponentFolder() + QStringLiteral("JavaScripts/ac_activex.js");
    run.EnableIEAcFix = Config().EnableIEAcFix;
    run.TextExtensions.load(DataFolder() + QStringLiteral("ascii.txt"));
    run.Source = m_source;
    run.ChangedOnly = cbChangedOnly->isChecked();
    // Staged exists only for remote runs; showRules disables the box for a local folder.
    run.Staged = cbStaged->isChecked();
    run.Verify = cbVerify->isChecked();
    run.DeleteOrphans = cbDeleteOrphans->isChecked();
    run.ConfirmOrphans = ConfirmOrphanDeletion;
    run.PrivateFiles = m_privateFiles;
    // The state window gets this window's parent, so hiding this one does not hide it.
    hide();
    TfrmPublishState state(&run, parentWidget());
    // Exit accepts the state window and closes this one too; any other close shows this window
    // again for another try.
    if (state.exec() == QDialog::Accepted)
        accept();
    else
        show();
}

// Publishes to the local folder synchronously, then shows one combined report and closes the
// window.
void TfrmPublish::runLocal()
{
    TLocalPublish local;
    local.Folder = EditLocalPath->text();
    local.AllPages = rbPublishSite->isChecked();
    local.AllFiles = rbPublishAll->isChecked();
    local.Backup = cbBackup->isChecked();
    local.ResourceDir = EditSubDir->text();
    local.DownloadDir = edtDownload->text();
    local.SiteFileName = m_siteFileName;
    local.ActiveContentScript = ComponentFolder() + QStringLiteral("JavaScripts/ac_activex.js");
    local.EnableIEAcFix = Config().EnableIEAcFix;
    local.Source = m_source;
    local.ChangedOnly = cbChangedOnly->isChecked();
    local.Verify = cbVerify->isChecked();
    local.DeleteOrphans = cbDeleteOrphans->isChecked();
    local.ConfirmOrphans = ConfirmOrphanDeletion;
    local.PrivateFiles = m_privateFiles;
    // A false result or an EQuillError leaves the window open; only the error gets a message.
    try {
        if (!local.run())
            return;
    } catch (const EQuillError &error) {
        ShowMessageBox(error.message());
        return;
    }
    // The run's report: what differs, what was missing, private files copied, orphans kept.
    const auto lines
        = [](const QStringList &items) { return items.mid(0, 30).join(QStringLiteral("\r\n")); };
    QStringList report;
    if (!local.VerifyDifferences.isEmpty())
        report.append(QStringLiteral("The folder differs from what was written:\r\n\r\n")
                      + lines(local.VerifyDifferences));
    if (!local.Missing.isEmpty())
        report.append(QStringLiteral("These files are missing; what the folder holds of them "
                                     "stays:\r\n\r\n")
                      + lines(local.Missing));
    if (!local.PrivateCopied.isEmpty())
        report.append(QStringLiteral("These private files were published (with their own "
                                     "permissions):\r\n\r\n")
                      + lines(local.PrivateCopied));
    if (!local.Notes.isEmpty())
        report.append(lines(local.Notes));
    // Sections are separated by a blank line; when every list is empty no message appears and the
    // window simply closes.
    if (!report.isEmpty())
        ShowMessageBox(report.join(QStringLiteral("\r\n\r\n")));
    accept();
}

// The m_closed flag lets the profiles be saved once, even if done is reached more than once.
void TfrmPublish::done(int result)
{
    // Whatever the way out, the profile list goes back to Publish.dat.
    if (!m_closed) {
        m_closed = true;
        m_rules.Profiles.save();
    }
    QDialog::done(result);
}
