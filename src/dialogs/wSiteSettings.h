#pragma once

#include "SiteSettingsRules.h"

#include <QDialog>

#include <functional>

class QRadioButton;
class TXMLWebSite;

// The window "Site Settings" (Format menu): the settings of the whole site, one group box per
// subject. It shows TSiteSettingsValues and gives them back; ShowSiteSettings writes them.
class TfrmSiteSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSiteSettings(QWidget *parent = nullptr);

    void ShowValues(const TSiteSettingsValues &values);
    // The values as the controls show them now.
    TSiteSettingsValues Values() const;

    // Page Output
    QRadioButton *rbStandards;
    QRadioButton *rbClassic;

private:
    QWidget *buildOutput();
};

// Runs the dialog on the site: true when the user pressed OK on a change and the site took it;
// OK without a change, or Cancel, leaves the site untouched.
bool ShowSiteSettings(QWidget *parent, TXMLWebSite &site);
// Tests answer the dialog instead of a user: the answer edits the dialog and returns whether
// it pressed OK.
void SetSiteSettingsAnswer(std::function<bool(TfrmSiteSettings &)> answer);
