/*
 * Shows local pages in a window of its own. A page subclass accepts main-frame navigation only to
 * about: addresses or to files inside the folder, and it keeps links meant for new windows in the
 * same view. The constructor pairs that page with a guarded profile and builds a toolbar with
 * Back, Forward and find in page. showFile loads a file and raises the window.
 */
#include "wWebWindow.h"

#include "wScriptPreview.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Follows links between the pages of the folder; every other address is refused, and a link
// meant for a new window opens in this one. With pageFiles, inline frames show what the
// profile's guard lets through.
class TFolderPage : public QWebEnginePage
{
public:
    TFolderPage(QString folder, bool pageFiles, QWebEngineProfile *profile, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_folder(std::move(folder))
        , m_pageFiles(pageFiles)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // With pageFiles, subframe loads skip the folder check and are left to the profile's
        // guard.
        if (!isMainFrame && m_pageFiles)
            return true;
        return url.scheme() == QLatin1String("about")
            || (url.isLocalFile() && TLocalFilesGuard::InsideFolder(m_folder, url.toLocalFile()));
    }
    // Returning this page loads a link meant for a new window here instead of opening one.
    QWebEnginePage *createWindow(WebWindowType) override { return this; }

private:
    QString m_folder;
    bool m_pageFiles;
};

} // namespace

TfrmWebWindow::TfrmWebWindow(const QString &folder, bool pageFiles, const QString &title,
                             QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_folder(folder)
    , m_title(title)
{
    setWindowTitle(title);
    // The profile is created before the view, so it is the earlier child of this widget.
    m_profile = NewGuardedProfile(folder, pageFiles, this);
    m_view = new QWebEngineView(this);
    auto *page = new TFolderPage(folder, pageFiles, m_profile, m_view);
    ApplyGuardedSettings(page->settings());
    m_view->setPage(page);

    auto *bar = new QToolBar(this);
    QAction *back = m_view->pageAction(QWebEnginePage::Back);
    back->setShortcut(QKeySequence::Back);
    QAction *forward = m_view->pageAction(QWebEnginePage::Forward);
    forward->setShortcut(QKeySequence::Forward);
    bar->addAction(back);
    bar->addAction(forward);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("Find: "), bar));
    m_find = new QLineEdit(bar);
    m_find->setObjectName(QStringLiteral("edtFind"));
    m_find->setClearButtonEnabled(true);
    m_find->setMaximumWidth(240);
    bar->addWidget(m_find);
    QAction *next = bar->addAction(QStringLiteral("Next"), this, [this] { find(m_find->text()); });
    next->setShortcut(QKeySequence::FindNext);
    QAction *previous
        = bar->addAction(QStringLiteral("Previous"), this, [this] { find(m_find->text(), true); });
    previous->setShortcut(QKeySequence::FindPrevious);
    auto *focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    // The Find shortcut moves focus to the field and selects its text, so typing replaces the last
    // search.
    connect(focusFind, &QAction::triggered, this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    // Added to the window itself so the shortcut works wherever the focus is inside it.
    addAction(focusFind);
    connect(m_find, &QLineEdit::returnPressed, this, [this] { find(m_find->text()); });
    // Searching on every edit moves the highlight as the user types.
    connect(m_find, &QLineEdit::textChanged, this, [this](const QString &text) { find(text); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    connect(m_view, &QWebEngineView::titleChanged, this, [this](const QString &pageTitle) {
        // An empty title, or one beginning with "file:", shows just the window's title; a page
        // titled "Index" in a window titled "Guide" gives "Index - Guide".
        setWindowTitle(pageTitle.isEmpty() || pageTitle.startsWith(QLatin1String("file:"))
                           ? m_title
                           : pageTitle + QStringLiteral(" - ") + m_title);
    });
    resize(900, 700);
}

// Children are deleted in creation order and the profile was created before the view, so without
// this the profile would go while its page still exists.
TfrmWebWindow::~TfrmWebWindow()
{
    // The page must go before its profile.
    delete m_view->page();
}

void TfrmWebWindow::showFile(const QString &file)
{
    // A file outside the folder is ignored: nothing loads and the window is not shown.
    if (!TLocalFilesGuard::InsideFolder(m_folder, file))
        return;
    // The same address again loads again: the file may have been written anew.
    m_view->load(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    show();
    raise();
    activateWindow();
}

void TfrmWebWindow::find(const QString &text, bool backward)
{
    m_view->page()->findText(text,
                             backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}
