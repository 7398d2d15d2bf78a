/*
 * Collects copied elements as raw XML in a byte buffer, wraps them in a clipboard element that
 * names the source page, and hands the block to a clipboard store. Pasting reverses the path: the
 * block is parsed into a private document and its Component children are listed. A copy runs as
 * Clear, then one Append per element, then Publish; a paste runs Fetch, then Count and Item. The
 * store is either the one passed in or a memory store the object owns, so no method needs a null
 * check. Nodes returned by Item belong to the private document and last only until the next Fetch
 * resets it.
 */
#include "cwClipBoard.h"

#include <cstring>

namespace {

class ByteArrayWriter : public pugi::xml_writer
{
public:
    explicit ByteArrayWriter(QByteArray &out)
        : m_out(out)
    {
    }
    // Each piece pugixml prints is added to the end of the referenced array, so successive Append
    // calls concatenate their elements in order.
    void write(const void *data, size_t size) override
    {
        m_out.append(static_cast<const char *>(data), qsizetype(size));
    }

private:
    QByteArray &m_out;
};

// Attribute text as XML writes it, so that any page id keeps the document well-formed.
QByteArray escapedAttribute(const QString &text)
{
    QByteArray out;
    // Works on UTF-8 bytes. The bytes of multi-byte characters are all 0x80 or above and pass
    // unchanged, so only the four ASCII characters change; a"b becomes a&quot;b.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

void TMemoryClipboardStore::Clear()
{
    m_format.clear();
    m_data.clear();
}

void TMemoryClipboardStore::SetData(const QString &format, const QByteArray &data)
{
    m_format = format;
    m_data = data;
}

bool TMemoryClipboardStore::HasData(const QString &format) const
{
    // An empty format never matches, so after Clear no format reports data.
    return !m_format.isEmpty() && m_format == format;
}

QByteArray TMemoryClipboardStore::Data(const QString &format) const
{
    return HasData(format) ? m_data : QByteArray();
}

TQuillmarkClipBoard::TQuillmarkClipBoard(TClipboardStore *store)
    : m_store(store)
{
    if (!m_store) {
        m_ownStore = std::make_unique<TMemoryClipboardStore>();
        m_store = m_ownStore.get();
    }
}

void TQuillmarkClipBoard::Clear()
{
    m_buffer.clear();
    m_store->Clear();
}

void TQuillmarkClipBoard::Append(pugi::xml_node node)
{
    if (!node)
        return;
    ByteArrayWriter writer(m_buffer);
    node.print(writer, "", pugi::format_raw);
}

void TQuillmarkClipBoard::Publish(const QString &pageId)
{
    // m_buffer itself is replaced by the wrapped document, so Buffer() afterwards returns what was
    // published, without the trailing zero.
    m_buffer = "<clipboard PID=\"" + escapedAttribute(pageId) + "\">" + m_buffer + "</clipboard>";
    // The block ends with a zero byte, as other running copies read it.
    QByteArray block = m_buffer;
    block.append('\0');
    m_store->SetData(kClipboardFormat, block);
}

bool TQuillmarkClipBoard::IsEmpty() const
{
    return !m_store->HasData(kClipboardFormat);
}

void TQuillmarkClipBoard::Fetch()
{
    Fetch(m_store->Data(kClipboardFormat));
}

void TQuillmarkClipBoard::Fetch(const QByteArray &data)
{
    m_buffer.clear();
    m_items.clear();
    m_document.reset();
    m_sourcePageId = QStringLiteral("0");

    // Everything from the first zero byte on is dropped. For example, <clipboard
    // PID="7"><Component/>x<Component/></clipboard> followed by a zero gives two items and source
    // page 7.
    const qsizetype end = data.indexOf('\0');
    m_buffer = end < 0 ? data : data.left(end);
    // Line ends inside cached HTML stay as they were copied.
    const unsigned flags = pugi::parse_default & ~pugi::parse_eol;
    const pugi::xml_parse_result parsed = m_document.load_buffer(
        m_buffer.constData(), size_t(m_buffer.size()), flags, pugi::encoding_utf8);
    const pugi::xml_node root = m_document.document_element();
    // A parse error or a root with another name leaves no items and the source id "0".
    if (!parsed || std::strcmp(root.name(), "clipboard") != 0) {
        m_document.reset();
        return;
    }
    if (const pugi::xml_attribute pid = root.attribute("PID"))
        m_sourcePageId = QString::fromUtf8(pid.value());
    // Only elements become pasted elements; stray text between them is no element.
    for (pugi::xml_node child : root.children("Component"))
        m_items.push_back(child);
}

pugi::xml_node TQuillmarkClipBoard::Item(int position) const
{
    if (position < 0 || position >= Count())
        return {};
    return m_items[size_t(position)];
}
