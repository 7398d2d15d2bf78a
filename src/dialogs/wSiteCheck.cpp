/*
 * Fills the "Check Site" dialog from a list of check findings and decides whether those findings
 * stop a publish. The constructor's mode chooses the controls. Review mode is non-modal, with
 * "Check Again" (which emits checkAgain) and "Close". Before-publish mode adds the "check first"
 * box and accept and reject buttons. setFindings copies the findings into m_findings, lists them
 * by severity and stores each finding's index in m_findings on its tree item. The double-click
 * handler uses that index to look the finding up again and emit findingChosen.
 */
#include "wSiteCheck.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Picks a standard message-box icon from the widget's style; any severity other than Error or
// Warning gets the information icon.
QIcon SeverityIcon(const QWidget *widget, TCheckSeverity severity)
{
    switch (severity) {
    case TCheckSeverity::Error:
        return widget->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    case TCheckSeverity::Warning:
        return widget->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    default:
        return widget->style()->standardIcon(QStyle::SP_MessageBoxInformation);
    }
}

// Any severity other than Error or Warning is captioned "Note", matching the information icon
// above.
QString SeverityCaption(TCheckSeverity severity)
{
    switch (severity) {
    case TCheckSeverity::Error:
        return QStringLiteral("Error");
    case TCheckSeverity::Warning:
        return QStringLiteral("Warning");
    default:
        return QStringLiteral("Note");
    }
}

} // namespace

// Only errors stop a publish: five warnings and any number of notes with no error give false.
bool CheckStopsPublish(const QList<TCheckFinding> &findings)
{
    return CountFindings(findings, TCheckSeverity::Error) > 0;
}

TfrmSiteCheck::TfrmSiteCheck(TMode mode, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("frmSiteCheck"));
    setWindowTitle(QStringLiteral("Check Site"));
    resize(760, 440);
    auto *layout = new QVBoxLayout(this);
    lblSummary = new QLabel(this);
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);

    lvFindings = new QTreeWidget(this);
    lvFindings->setObjectName(QStringLiteral("lvFindings"));
    lvFindings->setRootIsDecorated(false);
    lvFindings->setAlternatingRowColors(true);
    lvFindings->setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Page"),
                                 QStringLiteral("Element"), QStringLiteral("Problem")});
    lvFindings->header()->setStretchLastSection(true);
    lvFindings->setColumnWidth(0, 90);
    lvFindings->setColumnWidth(1, 110);
    lvFindings->setColumnWidth(2, 100);
    layout->addWidget(lvFindings, 3);
    // Column 0's UserRole holds the finding's index in m_findings, not its row in the sorted tree;
    // it is range-checked, and a finding without a page id emits nothing.
    connect(lvFindings, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const int row = item->data(0, Qt::UserRole).toInt();
        if (row >= 0 && row < m_findings.size() && !m_findings[row].pageId.isEmpty())
            emit findingChosen(m_findings[row].pageId, m_findings[row].elementId);
    });

    m_privateLabel = new QLabel(
        QStringLiteral("Publishing would send these files, although they may hold private data "
                       "or are not what the page shows them as:"),
        this);
    m_privateLabel->setWordWrap(true);
    lstPrivate = new QListWidget(this);
    lstPrivate->setObjectName(QStringLiteral("lstPrivate"));
    layout->addWidget(m_privateLabel);
    layout->addWidget(lstPrivate, 1);

    auto *buttons = new QDialogButtonBox(this);
    // Review mode is non-modal and gets no check box, so cbCheckFirst stays null here.
    if (mode == cmReview) {
        setModal(false);
        btnAgain = buttons->addButton(QStringLiteral("Check &Again"), QDialogButtonBox::ActionRole);
        connect(btnAgain, &QPushButton::clicked, this, &TfrmSiteCheck::checkAgain);
        connect(buttons->addButton(QDialogButtonBox::Close), &QPushButton::clicked, this,
                &QDialog::close);
    } else {
        // cbCheckFirst exists only in this mode; checkBeforePublish reads its null in review mode
        // as "yes".
        cbCheckFirst = new QCheckBox(QStringLiteral("Check the site before every publish"), this);
        cbCheckFirst->setChecked(true);
        layout->addWidget(cbCheckFirst);
        // AcceptRole makes this button fire accepted, so exec returns Accepted for "Publish
        // Anyway" and Rejected for Cancel.
        btnGoOn
            = buttons->addButton(QStringLiteral("Publish &Anyway"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    layout->addWidget(buttons);
}

void TfrmSiteCheck::setFindings(const QList<TCheckFinding> &findings)
{
    // The copy is kept because each tree item refers back to it by index, both for the double
    // click and for the findings() getter.
    m_findings = findings;
    lvFindings->clear();
    // Worst first; within a severity the check's own order (page by page).
    QList<int> order;
    for (int i = 0; i < findings.size(); ++i)
        order.append(i);
    // Sorts indices, not findings, so each row can still name its finding; larger severity values
    // come first and ties keep input order, e.g. values [1,2,2,0] give the order 1,2,0,3.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return int(findings[a].severity) > int(findings[b].severity);
    });
    for (int i : order) {
        const TCheckFinding &f = findings[i];
        // Before publishing, notes are left out of the list, though the summary still counts them.
        if (m_mode == cmBeforePublish && f.severity == TCheckSeverity::Info)
            continue;
        auto *item = new QTreeWidgetItem(
            lvFindings, {SeverityCaption(f.severity), f.pageName, f.elementId, f.message});
        item->setIcon(0, SeverityIcon(this, f.severity));
        // The tooltip adds the finding's path on a second line only when there is one.
        item->setToolTip(3, f.path.isEmpty() ? f.message : f.message + QLatin1Char('\n') + f.path);
        // Stores the original index i, not the sorted position, which is what the double-click
        // handler expects.
        item->setData(0, Qt::UserRole, i);
    }
    // The private-file list and its label are shown only when the findings name such files.
    const QStringList privateFiles = PrivateFilePaths(findings);
    lstPrivate->clear();
    lstPrivate->addItems(privateFiles);
    m_privateLabel->setVisible(!privateFiles.isEmpty());
    lstPrivate->setVisible(!privateFiles.isEmpty());

    const int errors = CountFindings(findings, TCheckSeverity::Error);
    const int warnings = CountFindings(findings, TCheckSeverity::Warning);
    const int notes = CountFindings(findings, TCheckSeverity::Info);
    QString summary;
    // Counts cover every severity, including notes hidden from the list; e.g. 2 errors, 1 warning,
    // 0 notes read "2 errors, 1 warnings and 0 notes."
    if (findings.isEmpty())
        summary = QStringLiteral("No problems found.");
    else
        summary = QStringLiteral("%1 errors, %2 warnings and %3 notes.")
                      .arg(errors)
                      .arg(warnings)
                      .arg(notes);
    // Before publishing, the summary is always wrapped in the question; in review mode the
    // double-click hint appears only when there is a line to click.
    if (m_mode == cmBeforePublish)
        summary = QStringLiteral("The check found problems in this site. %1 Publish it anyway?")
                      .arg(summary);
    else if (!findings.isEmpty())
        summary += QStringLiteral(" Double click a line to go to its page and element.");
    lblSummary->setText(summary);
}

bool TfrmSiteCheck::checkBeforePublish() const
{
    // In review mode there is no box, so the answer is true.
    return !cbCheckFirst || cbCheckFirst->isChecked();
}
