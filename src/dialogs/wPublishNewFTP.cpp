/*
 * Shows one FTP profile in editable fields. On OK it builds an edited copy, checks it through the
 * owning list's validate and only then stores it and accepts. The caller reads the result through
 * site().
 */
#include "wPublishNewFTP.h"

#include "gwMessages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmPublishNewSite::TfrmPublishNewSite(const TFTPSiteInfo &site, const TPublishProfiles &others,
                                       int index, QWidget *parent)
    : QDialog(parent)
    , m_site(site)
    , m_others(others)
    , m_index(index)
{
    setWindowTitle(QStringLiteral("Remote Site Settings"));
    EditSiteName = new QLineEdit(site.ProfileName);
    EditHostName = new QLineEdit(site.Host);
    EditRemoteFolder = new QLineEdit(site.RemoteFolder);
    rsePorts = new QSpinBox;
    // setValue clamps to this range, so a stored port of 0 shows as 1 and is saved as 1 on OK.
    rsePorts->setRange(1, 99999);
    rsePorts->setValue(site.Port);
    EditUserName = new QLineEdit(site.UserName);
    EditPassword = new QLineEdit(site.Password);
    EditPassword->setEchoMode(QLineEdit::Password);
    cbPassive = new QCheckBox(QStringLiteral("Passi&ve Mode"));
    cbPassive->setChecked(site.Passive);
    cbTls = new QCheckBox(QStringLiteral("Use &TLS (FTPS)"));
    cbTls->setChecked(site.Tls);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Profile &Name: "), EditSiteName);
    auto *group = new QGroupBox(QStringLiteral(" FTP Information "));
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("Site &Host:"), EditHostName);
    form->addRow(QStringLiteral("Remote &Folder: "), EditRemoteFolder);
    form->addRow(QStringLiteral("Po&rt: "), rsePorts);
    form->addRow(QStringLiteral("&User Name: "), EditUserName);
    form->addRow(QStringLiteral("&Password: "), EditPassword);
    form->addRow(QString(), cbPassive);
    form->addRow(QString(), cbTls);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // OK goes to btnOKClick, not accept, so a refused profile keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmPublishNewSite::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void TfrmPublishNewSite::btnOKClick()
{
    // Starting from the stored copy carries over every field the form does not show.
    TFTPSiteInfo edited = m_site;
    edited.ProfileName = EditSiteName->text();
    edited.Host = EditHostName->text();
    edited.RemoteFolder = EditRemoteFolder->text();
    edited.Port = rsePorts->value();
    edited.UserName = EditUserName->text();
    edited.Password = EditPassword->text();
    edited.Passive = cbPassive->isChecked();
    edited.Tls = cbTls->isChecked();
    // PasswordUnknown is cleared only when the password text changed; an unknown, empty password
    // left empty stays unknown, so runRemote still asks for it.
    if (edited.Password != m_site.Password)
        edited.PasswordUnknown = false;
    // m_index gives validate the profile's own position, -1 for a new one.
    const QString message = m_others.validate(edited, m_index);
    if (!message.isEmpty()) {
        ShowMessageBox(message);
        return;
    }
    // m_site is replaced only here, so site() returns the original profile after Cancel.
    m_site = edited;
    accept();
}
