#pragma once

#include "cwClipBoard.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QClipboard;
class TEditDocument;
class TElementCommands;
class TInsertCommands;
class TSurfaceController;
class TXMLWebComponent;

// Copied elements travel on the system clipboard under this MIME type of ours, so that other
// programs neither show nor take them, and other running copies of this one find them.
inline const QString kElementsMime = QStringLiteral("application/x-quillmark-elements");

// The element clipboard's store on the real system clipboard (QClipboard).
class TQtClipboardStore : public TClipboardStore
{
public:
    explicit TQtClipboardStore(QClipboard *clipboard);
    void Clear() override;
    void SetData(const QString &format, const QByteArray &data) override;
    bool HasData(const QString &format) const override;
    QByteArray Data(const QString &format) const override;

private:
    QClipboard *m_clipboard;
};

// The program's one element clipboard, on the system clipboard; made at start-up.
TQuillmarkClipBoard &ElementClipboard();

// What other programs left on the system clipboard, as the paste command reads it.
struct TForeignClipboard
{
    QString text;
    QImage image;
};

// Copy, Cut and Paste of elements on the page shown. Copy puts the selection (and its group
// partners) on the element clipboard; Paste adds its elements to the page with new names, or
// falls back to the text and picture other programs left on the system clipboard.
class TClipboardCommands
{
public:
    TClipboardCommands(TEditDocument &document, TSurfaceController &controller,
                       TInsertCommands &inserter, TQuillmarkClipBoard &clipboard);

    // The system clipboard's text and picture (tests give their own), and whether it offers
    // either without reading them (the Paste command's enabling asks often; empty: foreign()
    // is read instead).
    std::function<TForeignClipboard()> foreign;
    std::function<bool()> foreignOffered;
    // Shown when the element clipboard held nothing that could be pasted.
    static QString NothingPastedMessage();

    bool canCopy() const;
    bool canPaste() const;
    bool copy();
    // Copy, then the selection deleted with one "Cut" step.
    bool cut(TElementCommands &elements);
    // fromContextMenu: one copied element goes to where the context menu was opened.
    // Returns how many elements were pasted.
    int paste(bool fromContextMenu = false);

    // One stored element made ready for the page (new names and place); nullptr when the node
    // is no element this program can show.
    std::unique_ptr<TXMLWebComponent> prepare(pugi::xml_node node, bool samePage, bool toPoint);

private:
    int pasteElements(bool fromContextMenu);
    int pasteForeign(const TForeignClipboard &data);

    TEditDocument &m_doc;
    TSurfaceController &m_controller;
    TInsertCommands &m_insert;
    TQuillmarkClipBoard &m_clip;
};
