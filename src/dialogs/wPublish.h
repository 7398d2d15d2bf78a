#pragma once

#include "cwPublishDialogRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TPublishSource;

// "Publish": chooses the destination (an FTP profile or a local folder), the page range, what
// to publish and the page file names, then runs the publication. Its rules live in
// TPublishDialogRules; this window shows them. Profiles reach Publish.dat when it closes.
class TfrmPublish : public QDialog
{
    Q_OBJECT
public:
    TfrmPublish(TPublishPages *pages, TPublishSource *source, const QString &siteFileName,
                QWidget *parent = nullptr);
    ~TfrmPublish() override;

    bool PageNamesChanged() const { return m_rules.PageNamesChanged; }
    TPublishDialogRules &rules() { return m_rules; }
    // The files the site check names private: a publication names each one it sends, and a
    // folder publication gives them their source's mode.
    void setPrivateFiles(const QStringList &files) { m_privateFiles = files; }

    QTabWidget *tabs;
    QRadioButton *rbFTP;
    QRadioButton *rbLocal;
    QListWidget *lbSites;
    QLabel *lblHost, *lblPort, *lblFolder, *lblUser;
    QPushButton *btnNew, *btnModify, *btnDelete;
    QLineEdit *EditLocalPath;
    QPushButton *btnBrowse;
    QComboBox *cbbPages;
    QComboBox *cbbExt;
    QLineEdit *EditSubDir;
    QLineEdit *edtDownload;
    QRadioButton *rbPublishPage, *rbPublishSite;
    QRadioButton *rbPublishAll, *rbPublishHtmlOnly;
    QCheckBox *cbBackup;
    QCheckBox *cbChangedOnly, *cbStaged, *cbVerify, *cbDeleteOrphans;
    QCheckBox *cbCheckFirst;
    QPushButton *btnPublish;
    QPushButton *btnCancel;

public slots:
    void btnNewClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnBrowseClick();
    void btnPublishClick();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeDestinationTab();
    QWidget *makePageTab();
    void showRules();
    void fillSites();
    void fillPages();
    void runRemote();
    void runLocal();

    TPublishDialogRules m_rules;
    TPublishSource *m_source;
    QString m_siteFileName;
    QStringList m_privateFiles;
    bool m_updating = false;
    bool m_closed = false;
};
