/*
 * Edits a style sheet held in its own pugi document: SetSheet copies the given css node, or starts
 * an empty one, and binds m_sheet to the copy, so edits do not touch the source node. NewRule and
 * ImportFrom pick names no rule uses yet, and Rename refuses a taken name. Imported rules are
 * first reduced to names the style-name pattern accepts. Positions are indexes into m_sheet's rule
 * order, as RuleNames lists them.
 */
#include "CssEditorRules.h"

#include "gwCommonFunc.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A usable name for an imported rule: invalid characters become "_", and a name that does
// not start with a letter or "_" gets the prefix "style".
QString UsableName(const QString &name)
{
    // Only ASCII letters and digits, "-" and "_" survive. Example: "héader 1" becomes "h_ader_1",
    // "1st" becomes "style1st", "-x" becomes "style-x", and an empty name becomes "style".
    QString text;
    for (const QChar c : name)
        text += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-')
                || c == QLatin1Char('_')
            ? c
            : QLatin1Char('_');
    if (text.isEmpty() || !(text.at(0).isLetter() || text.at(0) == QLatin1Char('_')))
        text.prepend(QStringLiteral("style"));
    return text;
}

} // namespace

TCssSheetEditor::TCssSheetEditor()
{
    // Starting with an empty css node means m_sheet is bound from construction on.
    SetSheet({});
}

void TCssSheetEditor::SetSheet(pugi::xml_node css)
{
    // The reset frees the previous copy, so m_sheet must be bound again to the new node.
    m_doc.reset();
    const pugi::xml_node copy = css ? m_doc.append_copy(css) : m_doc.append_child("css");
    m_sheet.Bind(copy);
}

QStringList TCssSheetEditor::RuleNames() const
{
    QStringList names;
    for (int k = 0; k < m_sheet.RuleCount(); ++k)
        names << m_sheet.Rules(k)->Name();
    return names;
}

std::unique_ptr<TXMLWebCssObject> TCssSheetEditor::NewRule() const
{
    // The rule is only made here; the caller adds it with AddRule, so the count still excludes it.
    auto rule = m_sheet.NewRule();
    // After a removal the number may be taken: two rules of one name would be one class.
    QString name = QStringLiteral("style") + QString::number(m_sheet.RuleCount() + 1);
    while (m_sheet.RuleByName(name))
        name = NextNumberedName(name);
    rule->SetName(name);
    return rule;
}

int TCssSheetEditor::AddRule(std::unique_ptr<TXMLWebCssObject> rule)
{
    return m_sheet.AddRule(std::move(rule));
}

void TCssSheetEditor::RemoveRule(int position)
{
    // Out-of-range positions are ignored without a message.
    if (position >= 0 && position < m_sheet.RuleCount())
        m_sheet.RemoveRule(m_sheet.Rules(position));
}

bool TCssSheetEditor::IsValidStyleName(const QString &name)
{
    // A leading "-" is accepted, unlike in UsableName. Example: "-a1" matches and "1a" does not.
    static const QRegularExpression pattern(QStringLiteral("^-?[A-Za-z_][A-Za-z0-9_-]*$"));
    return pattern.match(name).hasMatch();
}

QString TCssSheetEditor::Rename(int position, const QString &name)
{
    // A bad position returns empty, the same as a successful rename.
    if (position < 0 || position >= m_sheet.RuleCount())
        return {};
    const QString text = name.trimmed();
    if (text.isEmpty())
        return QStringLiteral("The style name should not be empty.\n\n");
    // Every rule counts, the renamed one too: a change of letter case alone is refused.
    if (m_sheet.RuleByName(text))
        return QStringLiteral("The name you specified is already in use. \n"
                              "Please try a different style name!\n");
    if (!IsValidStyleName(text))
        return QStringLiteral("A style name may hold letters, digits, \"-\" and \"_\" only, "
                              "and starts with a letter.\n");
    m_sheet.Rules(position)->SetName(text);
    return {};
}

int TCssSheetEditor::ImportFrom(const QString &file)
{
    pugi::xml_document other;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = in.readAll();
    if (!other.load_buffer(bytes.constData(), size_t(bytes.size())))
        return 0;
    // The first css element anywhere in the file is used, and each direct "a" child of it is one
    // rule.
    const pugi::xml_node css = other.select_node("//css").node();
    if (!css)
        return 0;
    int added = 0;
    for (pugi::xml_node a = css.child("a"); a; a = a.next_sibling("a")) {
        QString name = UsableName(TXMLWebCssObject(a).Name());
        while (m_sheet.RuleByName(name))
            name = NextNumberedName(name);
        // The node is copied into this sheet's document before renaming, so the imported file
        // stays unchanged. The count returned is 0 when the file cannot be read or parsed, or has
        // no css node.
        auto rule = std::make_unique<TXMLWebCssObject>(m_sheet.Node().append_copy(a));
        rule->SetName(name);
        rule->CleanFontNames();
        m_sheet.AddRule(std::move(rule));
        ++added;
    }
    return added;
}
