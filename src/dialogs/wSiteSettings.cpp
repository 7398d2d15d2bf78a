/*
 * Builds the "Site Settings" dialog and runs it against a site. ShowSiteSettings loads the site's
 * values through TSiteSettingsRules into a fresh dialog. Either the user (through exec) or a test
 * answer installed with SetSiteSettingsAnswer then answers it. On OK it passes the dialog's values
 * to TSiteSettingsRules::Write and returns Write's result. The "Page Output" group maps its two
 * exclusive choices onto the single classicOutput flag.
 */
#include "wSiteSettings.h"

#include "dwWebSite.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The test answer; while it is empty, ShowSiteSettings runs the dialog modally for the user, and
// once set it stays until replaced.
std::function<bool(TfrmSiteSettings &)> g_answer;

// One line under a choice that says what it means, set in from the choice's text; screen
// readers announce it with the choice.
QLabel *Explanation(const QString &text, QRadioButton *choice)
{
    auto *label = new QLabel(text);
    label->setObjectName(choice->objectName() + QStringLiteral("Note"));
    // The 24-pixel left margin sets the note in under the choice's text; the 6-pixel bottom margin
    // parts it from the next choice.
    label->setContentsMargins(24, 0, 0, 6);
    choice->setAccessibleDescription(text);
    return label;
}
} // namespace

void SetSiteSettingsAnswer(std::function<bool(TfrmSiteSettings &)> answer)
{
    g_answer = std::move(answer);
}

bool ShowSiteSettings(QWidget *parent, TXMLWebSite &site)
{
    TfrmSiteSettings dialog(parent);
    dialog.ShowValues(TSiteSettingsRules::Load(site));
    // A test answer replaces exec entirely; its return value stands for pressing OK.
    const bool ok = g_answer ? g_answer(dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok)
        return false;
    // Cancel returned false above; on OK the result is whatever Write reports for these values.
    return TSiteSettingsRules::Write(dialog.Values(), site);
}

TfrmSiteSettings::TfrmSiteSettings(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Site Settings"));
    setObjectName(QStringLiteral("frmSiteSettings"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each subject of the site's settings is a group box of its own in this column.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildOutput());
    layout->addStretch(1);
    layout->addWidget(buttons);
}

QWidget *TfrmSiteSettings::buildOutput()
{
    auto *group = new QGroupBox(QStringLiteral(" Page Output "));
    group->setObjectName(QStringLiteral("gbOutput"));
    rbStandards = new QRadioButton(QStringLiteral("&Standards HTML (HTML5, UTF-8)"));
    rbStandards->setObjectName(QStringLiteral("rbStandards"));
    rbClassic = new QRadioButton(
        QStringLiteral("&Classic HTML (HTML 4.01, as earlier versions wrote it)"));
    rbClassic->setObjectName(QStringLiteral("rbClassic"));
    // The button group, owned by the group box, keeps exactly one of the two choices checked.
    auto *choice = new QButtonGroup(group);
    choice->addButton(rbStandards);
    choice->addButton(rbClassic);
    auto *form = new QFormLayout(group);
    form->addRow(rbStandards);
    form->addRow(Explanation(QStringLiteral("Valid pages for today's browsers and screen "
                                            "readers; they look the same on a desktop."),
                             rbStandards));
    form->addRow(rbClassic);
    form->addRow(Explanation(QStringLiteral("The pages exactly as before, for sites that rely "
                                            "on their old markup."),
                             rbClassic));
    // Standards is checked until ShowValues shows the site's own value.
    rbStandards->setChecked(true);
    return group;
}

void TfrmSiteSettings::ShowValues(const TSiteSettingsValues &values)
{
    (values.classicOutput ? rbClassic : rbStandards)->setChecked(true);
}

TSiteSettingsValues TfrmSiteSettings::Values() const
{
    TSiteSettingsValues values;
    // Only classic counts as a set flag; standards is every other state.
    values.classicOutput = rbClassic->isChecked();
    return values;
}
