#include "dwWebSite.h"

#include "cwHistoryManager.h"
#include "dwTextCaches.h"
#include "dwWebPageResources.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwMessages.h"
#include "gwPagePassword.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// parse_comments keeps the file's XML comments as nodes of the document, so they are still there
// when it is written out.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments;

// Reads the whole file into a buffer that pugixml takes over, so the text is parsed in place.
bool LoadXmlFile(pugi::xml_document &doc, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // An empty file is refused before any allocation; the caller turns false into the general load
    // failure.
    if (size <= 0)
        return false;
    // The buffer comes from pugixml's own allocator because load_buffer_inplace_own takes it over
    // and releases it with the matching deallocator; until then, as on a short read, it must be
    // freed here.
    void *buffer = pugi::get_memory_allocation_function()(size_t(size));
    if (!buffer)
        return false;
    if (file.read(static_cast<char *>(buffer), size) != size) {
        pugi::get_memory_deallocation_function()(buffer);
        return false;
    }
    return bool(doc.load_buffer_inplace_own(buffer, size_t(size), kParseOptions));
}

// A project that is not there or cannot be read is not a damaged project: say why, with the path,
// instead of sending the user looking for a broken file.
[[noreturn]] void FailOpen(const QString &path, const QString &reason)
{
    const QString text = QStringLiteral("Cannot open the project %1: %2").arg(path, reason);
    ShowMessageBox(text);
    throw EQuillError(text);
}

// Runs before the parse so that a missing file, a folder or a permission problem is reported with
// its own reason rather than as a damaged project.
void CheckReadable(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        FailOpen(path, QStringLiteral("it is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FailOpen(path, file.errorString());
}

// Its message is the one LoadFromFile's handler checks to tell an already shown failure from one
// still to be shown.
[[noreturn]] void FailLoad()
{
    ShowMessageBox(kLoadFailedMessage);
    throw EQuillError(kLoadFailedMessage);
}

} // namespace

TXMLWebSite::TXMLWebSite()
    : m_doc(std::make_unique<pugi::xml_document>())
{
}

TXMLWebSite::~TXMLWebSite() = default;

// Records and the sheet are dropped before the document is reset, so none is left bound to nodes
// of the old document.
void TXMLWebSite::Clear()
{
    m_pages.clear();
    m_css.Bind({});
    m_doc->reset();
    m_root = {};
}

void TXMLWebSite::NewSite()
{
    Clear();
    m_root = m_doc->append_child("site");
    m_root.append_attribute("sitename").set_value("New Site");
    m_root.append_child("css");
    BindStyleSheet();
}

// Looks for `css` under the root, then anywhere in the document, then creates one first under the
// root; with no root and no `css` anywhere, the sheet is bound to a null node.
void TXMLWebSite::BindStyleSheet()
{
    pugi::xml_node css = m_root.child("css");
    if (!css)
        css = m_doc->find_node([](pugi::xml_node n) { return std::strcmp(n.name(), "css") == 0; });
    if (!css && m_root) {
        // A site always has its sheet; one missing from the file starts empty.
        css = m_root.prepend_child("css");
    }
    m_css.Bind(css);
}

int TXMLWebSite::LoadFromFile(const QString &path)
{
    Clear();
    // Called outside the try, so its exception reaches the caller with its own message instead of
    // the general load failure.
    CheckReadable(path);
    try {
        if (!LoadXmlFile(*m_doc, path))
            FailLoad();
        m_root = m_doc->document_element();
        if (!m_root)
            FailLoad();
        // A root other than `site` is only accepted as a first-version file when it is `document`
        // and the path ends in .qrx, compared ignoring case; the site is cleared before returning
        // 2.
        if (std::strcmp(m_root.name(), "site") != 0) {
            const bool firstVersion = std::strcmp(m_root.name(), "document") == 0
                && path.endsWith(QLatin1String(".qrx"), Qt::CaseInsensitive);
            Clear();
            if (firstVersion)
                return 2;
            FailLoad();
        }
        m_fileName = path;
        ReadPages();
        const QString folder = QFileInfo(path).absolutePath() + u'/';
        for (const auto &page : m_pages) {
            // Once per load rather than per show: older texts' cached HTML leaves the text
            // colour to the page from here on.
            for (int i = 0; i < page->ComponentCount(); ++i)
                DropCachedBaseColour(*page->Components(i));
            page->UnpackResources(folder);
            page->History().MarkSaved();
        }
        return 1;
    } catch (const EQuillError &error) {
        Clear();
        if (error.message() != kLoadFailedMessage) {
            ShowMessageBox(kLoadFailedMessage);
            throw EQuillError(kLoadFailedMessage);
        }
        throw;
    } catch (const std::bad_alloc &) {
        Clear();
        FailLoad();
    }
}

void TXMLWebSite::ReadPages()
{
    m_pages.clear();
    for (pugi::xml_node node = m_root.child("page"); node; node = node.next_sibling("page")) {
        auto page = std::make_unique<TXMLWebPage>();
        page->SetSite(this);
        page->SetNode(node);
        page->RenewDuplicateIds();
        page->SetNotYetShown(true);
        m_pages.push_back(std::move(page));
    }
    // Display positions must be 0 .. n-1, each once. Pages without a valid index are numbered
    // in document order; otherwise a broken set (repeats, gaps) is closed up in its own order.
    const int count = PageCount();
    std::vector<int> order(static_cast<size_t>(count));
    bool valid = true;
    std::vector<bool> seen(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        const int index = m_pages[size_t(i)]->PageIndex();
        // A single negative index renumbers every page in document order, discarding the valid
        // indices of the others.
        if (index < 0) {
            RenumberPages();
            // The early return must still bind the style sheet.
            BindStyleSheet();
            return;
        }
        if (index >= count || seen[size_t(index)])
            valid = false;
        else
            seen[size_t(index)] = true;
    }
    // Out of range or repeated indices are closed up in their own order: indices {5,1,3} give page
    // 1 → 0, page 2 → 1, page 0 → 2; with {0,2,2} the stable sort keeps document order between the
    // two 2s, giving 0,1,2.
    if (!valid) {
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return m_pages[size_t(a)]->PageIndex() < m_pages[size_t(b)]->PageIndex();
        });
        for (int i = 0; i < count; ++i)
            m_pages[size_t(order[size_t(i)])]->SetPageIndex(i);
    }
    BindStyleSheet();
}

void TXMLWebSite::SaveToFile(const QString &path, bool recordFullPath)
{
    if (recordFullPath)
        SetAttr("FullPath", QFileInfo(path).absoluteFilePath());
    else if (m_root)
        m_root.remove_attribute("FullPath");
    // Done before writing so that no password is written in clear.
    for (const auto &page : m_pages)
        HashStoredPagePassword(*page);
    // Every write and the sync are checked before the new file replaces the old: on a full
    // disk the old project stays as it was.
    TAtomicFile file(path, wmDurable);
    // Short-circuited: commit runs only after open and the write succeeded; cancel drops the
    // temporary file.
    const bool ok = file.open() && QuillXml::WriteXml(*m_doc, file.device()) && file.commit();
    if (!ok) {
        file.cancel();
        ShowMessageBox(kSaveFailedMessage);
        throw EQuillError(kSaveFailedMessage);
    }
    // Reached only after a successful commit, since a failure throws above.
    for (const auto &page : m_pages)
        page->History().MarkSaved();
}

void TXMLWebSite::Assign(const TXMLWebSite &source)
{
    Clear();
    m_doc->reset(*source.m_doc);
    m_root = m_doc->document_element();
    ReadPages();
    // The not-yet-shown flags are copied by list position, up to the shorter of the two lists.
    for (int i = 0; i < PageCount() && i < source.PageCount(); ++i)
        m_pages[size_t(i)]->SetNotYetShown(source.m_pages[size_t(i)]->NotYetShown());
    m_currentPageIndex = source.m_currentPageIndex;
}

QString TXMLWebSite::GetAttr(QAnyStringView name) const
{
    if (!m_root)
        return {};
    return QuillXml::ToQString(m_root.attribute(QuillXml::XmlName(name).c_str()).value());
}

bool TXMLWebSite::ClassicOutput() const
{
    // Surrounding spaces and case are ignored: " Classic " counts as classic.
    return GetAttr("output").trimmed().compare(QLatin1String("classic"), Qt::CaseInsensitive) == 0;
}

void TXMLWebSite::SetClassicOutput(bool classic)
{
    SetAttr("output", classic ? QLatin1String("classic") : QLatin1String("standards"));
}

bool TXMLWebSite::OutputChosen() const
{
    return !GetAttr("output").trimmed().isEmpty();
}

// Without a root nothing is written; an existing attribute is changed in place, otherwise one is
// appended.
void TXMLWebSite::SetAttr(QAnyStringView name, QAnyStringView value)
{
    if (!m_root)
        return;
    const QuillXml::XmlName n(name);
    pugi::xml_attribute attr = m_root.attribute(n.c_str());
    if (!attr)
        attr = m_root.append_attribute(n.c_str());
    QuillXml::SetValue(attr, value);
}

TXMLWebPage *TXMLWebSite::Pages(int position) const
{
    QuillAssert(position >= 0 && position < PageCount(), "Invalid Page Node");
    return m_pages[size_t(position)].get();
}

// The search starts at the list position equal to the wanted index and wraps, so a page whose list
// position matches its `pageindex` is found first; with 4 pages, position 2 checks list entries 2,
// 3, 0, 1.
TXMLWebPage *TXMLWebSite::PageByIndex(int position) const
{
    QuillAssert(position >= 0 && position < PageCount(), "Invalid Page Node");
    const int count = PageCount();
    for (int k = 0; k < count; ++k) {
        TXMLWebPage *page = m_pages[size_t((position + k) % count)].get();
        if (page->PageIndex() == position)
            return page;
    }
    return nullptr;
}

TXMLWebPage *TXMLWebSite::PageById(const QString &id) const
{
    for (const auto &page : m_pages) {
        if (QuillXml::SameName(page->Id(), id))
            return page.get();
    }
    return nullptr;
}

TXMLWebPage *TXMLWebSite::PageByName(const QString &name) const
{
    for (const auto &page : m_pages) {
        if (QuillXml::SameName(page->Name(), name))
            return page.get();
    }
    return nullptr;
}

int TXMLWebSite::IndexOf(const TXMLWebPage *page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].get() == page)
            return int(i);
    }
    return -1;
}

std::unique_ptr<TXMLWebPage> TXMLWebSite::NewPage()
{
    auto page = std::make_unique<TXMLWebPage>();
    page->CreateNodes();
    page->SetSite(this);
    page->SetId(NewPageId());
    // The page is not in m_pages yet, so PageCount() is the position it will take once added.
    page->SetPageIndex(PageCount());
    // Files written for an element are named after its `filename`: the copies need their own.
    for (int k = 0; k < page->ComponentCount(); ++k) {
        TXMLWebComponent *element = page->Components(k);
        element->SetFileName(page->NewFileName(element->Kind()));
    }
    return page;
}

// When the page is refused (-1), the record passed in is freed as the parameter goes out of scope.
int TXMLWebSite::AddPage(std::unique_ptr<TXMLWebPage> page)
{
    if (!page || !m_root)
        return -1;
    const pugi::xml_node moved = QuillXml::MoveChild(m_root, page->Node());
    page->RebindMoved(moved);
    page->ForgetDetached();
    page->SetSite(this);
    m_pages.push_back(std::move(page));
    return PageCount() - 1;
}

// The element is removed only while it is still a child of the root; the other pages keep their
// `pageindex` values.
int TXMLWebSite::RemovePage(TXMLWebPage *page)
{
    const int position = IndexOf(page);
    if (position < 0)
        return -1;
    pugi::xml_node node = page->Node();
    if (node.parent() == m_root)
        m_root.remove_child(node);
    m_pages.erase(m_pages.begin() + position);
    return position;
}

std::unique_ptr<TXMLWebPage> TXMLWebSite::ClonePage(const TXMLWebPage *source)
{
    if (!source)
        return nullptr;
    auto page = std::make_unique<TXMLWebPage>();
    page->CreateCopyOf(source->Node());
    page->SetSite(this);
    page->SetId(NewPageId());
    page->SetPageIndex(PageCount());
    // Files written for an element are named after its `filename`: the copies need their own.
    for (int k = 0; k < page->ComponentCount(); ++k) {
        TXMLWebComponent *element = page->Components(k);
        element->SetFileName(page->NewFileName(element->Kind()));
    }
    return page;
}

QString TXMLWebSite::NewPageId() const
{
    for (;;) {
        const QString id = TickName(QStringLiteral("p"), QString());
        if (!PageById(id))
            return id;
    }
}

// The first page is "index"; after that, the lowest free "pageN" from 2 on: with "index" and
// "page2" taken, "page3".
QString TXMLWebSite::NewPageName() const
{
    if (m_pages.empty())
        return QStringLiteral("index");
    for (int n = 2;; ++n) {
        const QString name = QStringLiteral("page") + QString::number(n);
        if (!PageByName(name))
            return name;
    }
}

// Swaps with the page one display position up; at position 0 no page matches and nothing changes.
void TXMLWebSite::MovePageUp(TXMLWebPage *page)
{
    if (!page)
        return;
    const int index = page->PageIndex();
    for (const auto &other : m_pages) {
        if (other.get() != page && other->PageIndex() == index - 1) {
            other->SetPageIndex(index);
            page->SetPageIndex(index - 1);
            return;
        }
    }
}

void TXMLWebSite::MovePageDown(TXMLWebPage *page)
{
    if (!page)
        return;
    const int index = page->PageIndex();
    for (const auto &other : m_pages) {
        if (other.get() != page && other->PageIndex() == index + 1) {
            other->SetPageIndex(index);
            page->SetPageIndex(index + 1);
            return;
        }
    }
}

// Every page after it moves up one and it takes the last position: with 0..3, moving 1 makes 2,3
// into 1,2 and gives it 3.
void TXMLWebSite::MovePageToEnd(TXMLWebPage *page)
{
    if (!page)
        return;
    const int index = page->PageIndex();
    for (const auto &other : m_pages) {
        const int otherIndex = other->PageIndex();
        if (other.get() != page && otherIndex > index)
            other->SetPageIndex(otherIndex - 1);
    }
    page->SetPageIndex(PageCount() - 1);
}

// Display order becomes list order.
void TXMLWebSite::RenumberPages()
{
    for (int i = 0; i < PageCount(); ++i)
        m_pages[size_t(i)]->SetPageIndex(i);
}

// Case-sensitive and stable, so pages of equal name keep their list order; the display then
// follows the new list.
void TXMLWebSite::SortPagesByName()
{
    std::stable_sort(m_pages.begin(), m_pages.end(), [](const auto &a, const auto &b) {
        return a->Name().compare(b->Name(), Qt::CaseSensitive) < 0;
    });
    RenumberPages();
}

QString TXMLWebSite::PageFileNameById(const QString &id) const
{
    const TXMLWebPage *page = PageById(id);
    return page ? page->FileName() : QStringLiteral("#");
}

void TXMLWebSite::MergeStyles(pugi::xml_node cssNode)
{
    m_css.MergeStyles(cssNode);
}

void TXMLWebSite::SaveWithResources(const QString &path, const QString &folderName, bool copyFiles,
                                    QStringList &fileList, const QStringList &knownFiles,
                                    bool recordFullPath, QStringList *failedCopies)
{
    const QString projectFolder = QFileInfo(path).absolutePath() + u'/';
    // ".files" names the folder after the project file, e.g. "site.wss" gives "site.files"; either
    // name is passed through CleanFileName.
    const QString resourceFolder
        = CleanFileName(folderName == QLatin1String(".files")
                            ? ChangeFileExt(ExtractFileName(path), QStringLiteral(".files"))
                            : folderName);
    // The caller's known list is copied, so only fileList is changed.
    QStringList known = knownFiles;
    fileList.clear();
    TResourceTargets targets(fileList, known);
    // Files already in the resource folder keep their names: a different file of the same
    // name gets another one instead of being copied over them.
    const QString folderPath = projectFolder + resourceFolder + u'/';
    // Names are reserved only when files are to be copied into a real folder that is not a
    // symbolic link.
    if (copyFiles && DirectoryExists(folderPath)
        && !QFileInfo(ExcludeTrailingBackslash(folderPath)).isSymLink())
        for (const QString &existing : FindFiles(folderPath, QString(), false))
            targets.Reserve(existing, ExtractFileName(existing));
    for (const auto &page : m_pages) {
        // Pages never shown have no element records yet, and PackResources only packs the records
        // it has.
        if (page->NotYetShown())
            page->ReadComponents();
        page->PackResources(projectFolder, resourceFolder, targets);
    }
    QStringList failed;
    if (copyFiles && !fileList.isEmpty()) {
        QString target;
        try {
            // A refused folder is reported and leaves target empty, so no file is copied.
            target = ConfinedSubFolder(projectFolder, resourceFolder);
        } catch (const EQuillError &error) {
            failed.append(error.message());
        }
        // fileList holds (source, target) pairs; k + 1 < size skips a trailing odd entry.
        for (int k = 0; !target.isEmpty() && k + 1 < fileList.size(); k += 2) {
            // A file that cannot be copied is reported; the project is written all the same.
            // The copy never removes the destination first, and a destination that is the
            // source itself (another spelling, a link) is left alone.
            QString reason;
            try {
                if (!CopyFileAtomic(fileList.at(k), ConfinedPath(target, fileList.at(k + 1)),
                                    wmDurable, &reason))
                    failed.append(reason);
            } catch (const EPathRefused &error) {
                failed.append(error.message());
            }
        }
    }
    // The project is saved even when copies failed; failedCopies is set only after the save, so a
    // throwing save leaves it untouched.
    SaveToFile(path, recordFullPath);
    if (failedCopies)
        *failedCopies = failed;
}
