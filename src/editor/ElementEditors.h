#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;
class TXMLWebComponent;
class TXMLWebPage;
class TXMLWebSite;

// What an element editor is given: the open site, the page shown, the window to parent its
// dialog on and the project file (empty for a site never saved).
struct TEditorContext
{
    TXMLWebSite *site = nullptr;
    TXMLWebPage *page = nullptr;
    QWidget *parent = nullptr;
    QString projectFile;
};

// The editor of one element kind. insert runs the kind's dialogs for a new element and returns
// it filled (made with page->NewComponent, not yet on the page), or nothing when the user
// cancelled; the caller places and inserts it. edit runs the editor on an element of the
// page and returns true when the user confirmed a change (double click, Enter, "&Edit").
// Either may be empty: the kind then has no such command.
struct TElementEditor
{
    std::function<std::unique_ptr<TXMLWebComponent>(const TEditorContext &)> insert;
    std::function<bool(const TEditorContext &, TXMLWebComponent &)> edit;
};

// The element editors keyed by kind. Each editor registers itself with one line at start-up;
// the editing window asks the registry which insert commands to enable and whom to call,
// and the properties dialog asks it for the same edit functions.
class TElementEditors
{
public:
    // Replaces what the kind had.
    void Register(int kind, TElementEditor editor);
    void Unregister(int kind);
    const TElementEditor *Find(int kind) const;
    bool CanInsert(int kind) const;
    bool CanEdit(int kind) const;

private:
    std::map<int, TElementEditor> m_editors;
};

// The program's registry. It starts with the text and marquee editors, which hand the
// element to the shared text editor window (TextEditor()).
TElementEditors &ElementEditors();

// After the text or table editor's OK: an element whose text changed from textBefore (its
// editing HTML before the editor ran) grows to show all of its text (TextFitHeight); it never
// shrinks, and an OK that changed nothing leaves it as it was.
void GrowToFitText(TXMLWebComponent &element, const QString &textBefore);

// The editors of the kinds edited through a chooser (image, Flash, plug-in) or through the
// element Properties dialog (shape, rule, rounded rectangle, ellipse, form, bookmark).
void RegisterPropertyEditors(TElementEditors &editors);

// The image library window ("From library..."): shown by the command; it inserts through
// the editing window's InsertImageFile. Empty until the library registers.
void SetImageLibrary(std::function<void()> show);
const std::function<void()> &ImageLibrary();
