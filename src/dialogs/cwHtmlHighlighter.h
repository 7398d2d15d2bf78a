#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// HTML colouring of the code editor: tags blue, attribute names red, attribute values navy,
// comments teal italic, entities and unknown tags olive, text black. Comments, tags and quoted
// values may run over several lines.
class THtmlHighlighter : public QSyntaxHighlighter
{
public:
    explicit THtmlHighlighter(QTextDocument *document);

    // The formats, for tests and for the editor's look.
    enum Role { Text, Tag, AttrName, AttrValue, Comment, Entity, UnknownTag };
    QTextCharFormat format(Role role) const { return m_formats[role]; }
    static bool IsKnownTag(const QString &name);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat m_formats[7];
};
