#pragma once

#include "cwFtpSiteInfo.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// "Remote Site Settings": edits one profile. OK checks the input against the other profiles
// and keeps the dialog open with a message when it is refused.
class TfrmPublishNewSite : public QDialog
{
    Q_OBJECT
public:
    // `others` is the list the profile belongs to; `index` its position there, -1 for a new one.
    TfrmPublishNewSite(const TFTPSiteInfo &site, const TPublishProfiles &others, int index,
                       QWidget *parent = nullptr);
    TFTPSiteInfo site() const { return m_site; }

    QLineEdit *EditSiteName;
    QLineEdit *EditHostName;
    QLineEdit *EditRemoteFolder;
    QSpinBox *rsePorts;
    QLineEdit *EditUserName;
    QLineEdit *EditPassword;
    QCheckBox *cbPassive;
    QCheckBox *cbTls;

public slots:
    void btnOKClick();

private:
    TFTPSiteInfo m_site;
    const TPublishProfiles &m_others;
    int m_index;
};
