/*
 * Confines a web-engine preview to one folder. A request interceptor on a fresh profile lets
 * through data, blob and about URLs and local files inside the folder; when pageFiles is set, it
 * also allows local files outside the folder that load as page resources such as images, scripts
 * or frames. It blocks every other request. ApplyGuardedSettings turns off script windows,
 * clipboard, plugins and remote access from local content. TScriptPreview joins these to a page
 * that accepts a main-frame load only of the URL showFile announced last. The page also refuses
 * new windows and silences script dialogs.
 */
#include "wScriptPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

bool TLocalFilesGuard::InsideFolder(const QString &folder, const QString &path)
{
    // The trailing slash keeps "/site2/a" from matching "/site"; cleanPath turns "/site/../etc/x"
    // into "/etc/x", which fails.
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!clean.startsWith(base))
        return false;
    // Through a link the file may lie anywhere.
    const QString real = QFileInfo(clean).canonicalFilePath();
    const QString realBase = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    return real.isEmpty() || real.startsWith(realBase);
}

TLocalFilesGuard::TLocalFilesGuard(QString folder, bool pageFiles, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_folder(std::move(folder))
    , m_pageFiles(pageFiles)
{
}

void TLocalFilesGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    const QString scheme = url.scheme();
    // These schemes carry no file access, so they are never blocked.
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob")
        || scheme == QLatin1String("about"))
        return;
    if (url.isLocalFile()) {
        if (InsideFolder(m_folder, url.toLocalFile()))
            return;
        if (m_pageFiles) {
            switch (info.resourceType()) {
            case QWebEngineUrlRequestInfo::ResourceTypeImage:
            case QWebEngineUrlRequestInfo::ResourceTypeMedia:
            case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
            case QWebEngineUrlRequestInfo::ResourceTypeScript:
            case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
            case QWebEngineUrlRequestInfo::ResourceTypeObject:
            case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
            case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
                return;
            default:
                break;
            }
        }
    }
    // Everything not let through above is blocked, including http and https.
    info.block(true);
}

QWebEngineProfile *NewGuardedProfile(const QString &folder, bool pageFiles, QObject *parent)
{
    auto *profile = new QWebEngineProfile(parent); // off the record: keeps nothing on disk
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // The interceptor is parented to the profile and is deleted with it.
    profile->setUrlRequestInterceptor(new TLocalFilesGuard(folder, pageFiles, profile));
    return profile;
}

void ApplyGuardedSettings(QWebEngineSettings *s)
{
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Local pages may request file URLs; the interceptor decides which of them load.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setDefaultTextEncoding(QStringLiteral("utf-8"));
}

namespace {

class TPreviewPage : public QWebEnginePage
{
public:
    TPreviewPage(QWebEngineProfile *profile, QObject *parent)
        : QWebEnginePage(profile, parent)
    {
        // The handler does nothing with the request, so no new window opens.
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [](QWebEngineNewWindowRequest &) { /* refused */ });
    }
    void expect(const QUrl &url) { m_expected = url; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // Subframes may only navigate to about: URLs.
        if (!isMainFrame)
            return url.scheme() == QLatin1String("about");
        // The fragment is removed before comparing, so "page.html#top" matches. Clearing the
        // expected URL refuses later navigations, such as clicked links, until showFile sets it
        // again.
        if (!m_expected.isEmpty() && url.adjusted(QUrl::RemoveFragment) == m_expected) {
            m_expected.clear();
            return true;
        }
        return false;
    }
    // Returning null gives script-opened windows nowhere to go.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    // Scripts that talk to the user stay silent in the preview.
    void javaScriptAlert(const QUrl &, const QString &) override { }
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override
    {
        return false;
    }

private:
    QUrl m_expected;
};

} // namespace

TScriptPreview::TScriptPreview(const QString &folder, QWidget *parent)
    : QWebEngineView(parent)
    , m_folder(folder)
{
    // With pageFiles false only files inside the folder load.
    m_profile = NewGuardedProfile(folder, false, this);
    auto *page = new TPreviewPage(m_profile, this);
    ApplyGuardedSettings(page->settings());
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
}

TScriptPreview::~TScriptPreview()
{
    // The page must go before its profile.
    delete page();
}

void TScriptPreview::showFile(const QString &file)
{
    // A file outside the folder is ignored without a message.
    if (!TLocalFilesGuard::InsideFolder(m_folder, file))
        return;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    // The cast holds because the constructor installed a TPreviewPage. The expected URL must be
    // set before load, or the navigation would be refused.
    static_cast<TPreviewPage *>(page())->expect(url);
    // The same address again must load again: the file changed.
    load(url);
}
