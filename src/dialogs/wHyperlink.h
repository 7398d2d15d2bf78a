#pragma once

#include "HyperlinkRules.h"
#include "dwWebCssStyle.h"
#include "wEditorText.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TCssPreview;
class TMRUManager;
class TXMLWebComponent;
class TXMLWebSite;

// What a caller hands the hyperlink dialog and reads back after OK.
struct THyperlinkValues
{
    QString link;
    QString target;
    QString title;
    QString style; // always empty when the style part is hidden
};

// The run's recent addresses (RecentUrl.Dat), kept by the main window; null in tests that
// do not set one.
void SetRecentAddresses(TMRUManager *list);
TMRUManager *RecentAddresses();

// Shows "Hyperlink" modally on the site's pages and style sheet; true and the values on OK.
bool EditHyperlink(QWidget *parent, const TXMLWebSite *site, THyperlinkValues &values,
                   bool showStylePart);
// "Link to..." on an element: filled from linkurl, linktype, linkstyle and linktitle; on OK
// the four attributes are written (linkstyle empty, the style part being hidden).
bool EditElementLink(QWidget *parent, const TXMLWebSite *site, TXMLWebComponent &element);

class TfrmBrowseLink;
// Tests answer the dialog instead of a user: the hook gets the filled window and returns
// the modal result (true for OK). Empty: the window runs modally.
void SetHyperlinkAnswer(std::function<bool(TfrmBrowseLink &)> answer);

// The text editor's link dialog: the full dialog with its style part, on the site that
// siteOf gives when it runs.
class THyperlinkDialog : public THyperlinkDialogIntf
{
public:
    explicit THyperlinkDialog(std::function<const TXMLWebSite *()> siteOf)
        : m_siteOf(std::move(siteOf))
    {
    }
    bool Execute(QWidget *parent, TLinkInfo &info) override;

private:
    std::function<const TXMLWebSite *()> m_siteOf;
};

// The window "Hyperlink". It keeps no state of its own: THyperlinkRules holds the values and
// every user change goes through it, then the controls are shown again from it.
class TfrmBrowseLink : public QDialog
{
    Q_OBJECT
public:
    TfrmBrowseLink(const TXMLWebSite *site, const TMRUManager *recent, QWidget *parent = nullptr);

    THyperlinkRules &rules() { return m_rules; }
    void SetLink(const QString &link);
    void SetLinkTarget(const QString &text);
    void SetLinkTitle(const QString &text);
    void SetStyleName(const QString &name);
    void ShowStylePart(bool shown);
    void LoadLinkFromElement(const TXMLWebComponent &element);
    QString GetLink() const { return m_rules.GetLink(); }
    QString GetLinkTarget() const { return m_rules.GetLinkTarget(); }
    QString GetLinkTitle() const { return m_rules.GetLinkTitle(); }
    QString GetStyleName() const { return m_rules.GetStyleName(); }

    // The file chooser of "Browse..." (tests replace it).
    std::function<QString(const QString &current)> chooseFile;

    void done(int result) override;

private:
    void showRules();
    void styleChanged();

    const TXMLWebSite *m_site;
    THyperlinkRules m_rules;
    bool m_showing = false;
    QComboBox *cbSchema = nullptr;
    QStackedWidget *nb1 = nullptr;
    QComboBox *cbbLink = nullptr;
    QComboBox *cbbBookmark = nullptr;
    QLineEdit *edtFile = nullptr;
    QComboBox *cbb4 = nullptr;
    QComboBox *cbb1 = nullptr;
    QComboBox *cbb2 = nullptr;
    QLabel *lblBookmark2 = nullptr;
    QComboBox *cbTarget = nullptr;
    QLabel *lblTarget = nullptr;
    QLineEdit *EditAlt = nullptr;
    QGroupBox *grpStyle = nullptr;
    QComboBox *cbStyle = nullptr;
    TCssPreview *PreviewFrame = nullptr;
};

// The live sample of a text link rule: "Text Link" in its resting look, with the rule's link
// state applied; hover and active states on top while the pointer is over it or pressed.
class TCssPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TCssPreview(QWidget *parent = nullptr);
    // The three states (link, hover, active); not-set records for no rule.
    void SetStates(const TCssFontInfo &link, const TCssFontInfo &hover, const TCssFontInfo &active);
    void ShowResting();
    void ShowHover();
    void ShowActive();
    QLabel *label() const { return m_label; }
    bool OverlineShown() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void apply(const TCssFontInfo &state);

    QLabel *m_label;
    QWidget *m_overline;
    TCssFontInfo m_states[3];
};
