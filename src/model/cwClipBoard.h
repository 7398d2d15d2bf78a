#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <vector>

// The name under which copied elements travel on the system clipboard.
inline const QString kClipboardFormat = QStringLiteral("WSBData");

// The system clipboard as the element clipboard sees it: named blocks of bytes. The editor
// installs one over QClipboard; without it the data stays inside this process.
class TClipboardStore
{
public:
    virtual ~TClipboardStore() = default;
    virtual void Clear() = 0;
    // Replaces everything on the clipboard by data in the given format.
    virtual void SetData(const QString &format, const QByteArray &data) = 0;
    virtual bool HasData(const QString &format) const = 0;
    virtual QByteArray Data(const QString &format) const = 0;
};

class TMemoryClipboardStore : public TClipboardStore
{
public:
    void Clear() override;
    void SetData(const QString &format, const QByteArray &data) override;
    bool HasData(const QString &format) const override;
    QByteArray Data(const QString &format) const override;

private:
    QString m_format;
    QByteArray m_data;
};

// Copies elements between pages, sites and running copies of the program. Copy gathers the
// `Component` elements into one `clipboard` document that names the source page (PID) and puts
// it on the clipboard; paste reads it back into a private document and takes the elements one
// by one. One object for the whole program.
class TQuillmarkClipBoard
{
public:
    // store is not owned; nullptr keeps the data inside this process.
    explicit TQuillmarkClipBoard(TClipboardStore *store = nullptr);
    TQuillmarkClipBoard(const TQuillmarkClipBoard &) = delete;
    TQuillmarkClipBoard &operator=(const TQuillmarkClipBoard &) = delete;

    // Empties the buffer and the clipboard.
    void Clear();
    // Adds the element's XML to the buffer.
    void Append(pugi::xml_node node);
    // Wraps the buffer as <clipboard PID="pageId">...</clipboard> and puts it on the clipboard.
    void Publish(const QString &pageId);
    bool IsEmpty() const;

    // Reads the clipboard's elements. Text that is not a well-formed clipboard document
    // yields no elements.
    void Fetch();
    // The same from a given block (as found on the clipboard, up to its first zero byte).
    void Fetch(const QByteArray &data);

    int Count() const { return int(m_items.size()); }
    // The element at position, a null node outside 0 .. Count() - 1.
    pugi::xml_node Item(int position) const;
    // The id of the page the elements were copied from; "0" when the text names none.
    QString SourcePageId() const { return m_sourcePageId; }

    const QByteArray &Buffer() const { return m_buffer; }

private:
    TClipboardStore *m_store;
    std::unique_ptr<TMemoryClipboardStore> m_ownStore;
    QByteArray m_buffer;
    pugi::xml_document m_document;
    std::vector<pugi::xml_node> m_items;
    QString m_sourcePageId = QStringLiteral("0");
};
