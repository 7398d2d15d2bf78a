#include "wScriptPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace {

bool InsideFolder(const QString &folder, const QString &path)
{
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!clean.startsWith(base))
        return false;
    // Through a link the file may lie anywhere.
    const QString real = QFileInfo(clean).canonicalFilePath();
    const QString realBase = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    return real.isEmpty() || real.startsWith(realBase);
}

// Lets local files through only from the preview folder, and nothing from the network.
class TPreviewGuard : public QWebEngineUrlRequestInterceptor
{
public:
    TPreviewGuard(QString folder, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_folder(std::move(folder))
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("data") || scheme == QLatin1String("blob")
            || scheme == QLatin1String("about"))
            return;
        if (url.isLocalFile() && InsideFolder(m_folder, url.toLocalFile()))
            return;
        info.block(true);
    }

private:
    QString m_folder;
};

class TPreviewPage : public QWebEnginePage
{
public:
    TPreviewPage(QWebEngineProfile *profile, QObject *parent)
        : QWebEnginePage(profile, parent)
    {
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [](QWebEngineNewWindowRequest &) { /* refused */ });
    }
    void expect(const QUrl &url) { m_expected = url; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return url.scheme() == QLatin1String("about");
        if (!m_expected.isEmpty() && url.adjusted(QUrl::RemoveFragment) == m_expected) {
            m_expected.clear();
            return true;
        }
        return false;
    }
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
    m_profile = new QWebEngineProfile(this); // off the record: keeps nothing on disk
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(new TPreviewGuard(folder, m_profile));
    auto *page = new TPreviewPage(m_profile, this);
    QWebEngineSettings *s = page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setDefaultTextEncoding(QStringLiteral("utf-8"));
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
    if (!InsideFolder(m_folder, file))
        return;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    static_cast<TPreviewPage *>(page())->expect(url);
    // The same address again must load again: the file changed.
    load(url);
}
