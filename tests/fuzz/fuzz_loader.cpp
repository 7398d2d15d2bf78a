// The project loader as a fuzz target: a project file read from bytes, walked as `info` walks
// it, then written in preview mode into a scratch folder. Besides crashes and hangs it checks
// that nothing is created beside the scratch folders: a project must never make the program
// write outside the folder it was given.
//
// Built with libFuzzer when QUILL_FUZZ is on; otherwise fuzz_replay.cpp runs the corpus once.

#include "cwExportSite.h"
#include "cwPublishRun.h"
#include "cwRichServices.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwMessages.h"
#include "gwRenderServices.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class SilentMessages : public TMessageService
{
public:
    void show(const QString &) override { }
    int ask(const QString &, const QList<int> &buttons, Icon) override
    {
        return buttons.isEmpty() ? int(Ok) : buttons.first();
    }
};

// One scratch tree per process:  <root>/sandbox/{home,cache,project,out}. Only sandbox/ may
// ever appear in <root>.
struct FuzzWorld
{
    QTemporaryDir root;
    QString sandbox, project, out;
    std::unique_ptr<QGuiApplication> app;
};

FuzzWorld *g_world = nullptr;

bool rootHoldsOnlySandbox()
{
    const QStringList entries
        = QDir(g_world->root.path())
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return entries == QStringList {QStringLiteral("sandbox")};
}

void walk(const TXMLWebSite &site)
{
    // What `info` reads, and every attribute of every element.
    (void)site.SiteName();
    for (int i = 0; i < site.PageCount(); ++i) {
        const TXMLWebPage *page = site.Pages(i);
        (void)page->PageIndex();
        (void)PageOutputName(*page);
        for (int c = 0; c < page->ComponentCount(); ++c) {
            const TXMLWebComponent *element = page->Components(c);
            (void)element->Id();
            (void)element->Kind();
            (void)element->Left();
            (void)element->Width();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    g_world = new FuzzWorld;
    if (!g_world->root.isValid()) {
        std::fprintf(stderr, "fuzz-loader: no temporary folder\n");
        std::abort();
    }
    g_world->sandbox = g_world->root.filePath(QStringLiteral("sandbox"));
    // Deep enough that "../" climbs from the project or output folder stay inside root and are
    // seen by the check.
    g_world->project = g_world->sandbox + QStringLiteral("/a/b/project");
    g_world->out = g_world->sandbox + QStringLiteral("/a/b/out");
    QDir().mkpath(g_world->project);
    qputenv("QUILLMARK_HOME", (g_world->sandbox + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (g_world->sandbox + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (g_world->sandbox + QStringLiteral("/run")).toLocal8Bit());
    QDir().mkpath(g_world->sandbox + QStringLiteral("/run"));
    QFile::setPermissions(g_world->sandbox + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_world->app = std::make_unique<QGuiApplication>(*argc, *argv);
    InstallRenderServices();
    InstallRichTextServices();
    SetMessageService(std::make_unique<SilentMessages>());
    ResetFolders();
    SetupFolders();
    MakeWorkFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = g_world->project + QStringLiteral("/site.wss");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)
            || !file.flush()) {
            std::fprintf(stderr, "fuzz-loader: cannot write the input file\n");
            std::abort();
        }
    }
    {
        TXMLWebSite site;
        try {
            if (site.LoadFromFile(path) == 1) {
                walk(site);
                QDir().mkpath(g_world->out);
                TPublishRun run;
                TPublishRunScope scope(run);
                PreviewSite(site, g_world->out + QLatin1Char('/'));
            }
        } catch (const EQuillError &) {
            // A refused project or a page that cannot be written is a clean answer.
        }
    }
    QDir(g_world->out).removeRecursively();
    // Previews drawn for this input would pile up over millions of runs.
    DeleteWorkFolder();
    MakeWorkFolder();
    if (!rootHoldsOnlySandbox()) {
        std::fprintf(stderr, "fuzz-loader: the project wrote outside its folders: %s\n",
                     qPrintable(QDir(g_world->root.path()).entryList().join(QLatin1Char(' '))));
        std::abort();
    }
    return 0;
}
