#pragma once

#include "cwSiteCheck.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

// "Check Site": the findings of the site check in a list, worst first. As a tool window beside
// the editor ("Check Again", "Close") a double click on a finding shows its page and selects
// its element; before publishing it asks whether to go on, listing apart the files that may be
// private ("Publish Anyway", "Cancel").
class TfrmSiteCheck : public QDialog
{
    Q_OBJECT
public:
    enum TMode { cmReview, cmBeforePublish };
    explicit TfrmSiteCheck(TMode mode, QWidget *parent = nullptr);

    void setFindings(const QList<TCheckFinding> &findings);
    const QList<TCheckFinding> &findings() const { return m_findings; }
    // Before publishing: whether the user still wants the check before every publish.
    bool checkBeforePublish() const;

    QTreeWidget *lvFindings = nullptr;
    QLabel *lblSummary = nullptr;
    QListWidget *lstPrivate = nullptr;
    QCheckBox *cbCheckFirst = nullptr;
    QPushButton *btnAgain = nullptr;
    QPushButton *btnGoOn = nullptr;

signals:
    void findingChosen(const QString &pageId, const QString &elementId);
    void checkAgain();

private:
    TMode m_mode;
    QLabel *m_privateLabel = nullptr;
    QList<TCheckFinding> m_findings;
};

// Whether the findings must stop a publish until the user agrees: any error.
bool CheckStopsPublish(const QList<TCheckFinding> &findings);
