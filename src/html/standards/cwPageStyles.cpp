/*
 * Builds the text of a page's style block. Declarations from old attributes are cleaned, then kept
 * either as rules for ids and given selectors or as shared classes. Text joins them with class
 * rules first. CssIdSelector and CssUrl escape values so each stays inside one selector or url()
 * token.
 */
#include "cwPageStyles.h"

#include <QSet>

namespace {

// Properties whose value old browsers took as pixels when it was a bare number.
bool IsLengthProperty(const QString &name)
{
    static const QSet<QString> names
        = {QStringLiteral("left"),         QStringLiteral("top"),
           QStringLiteral("right"),        QStringLiteral("bottom"),
           QStringLiteral("width"),        QStringLiteral("height"),
           QStringLiteral("min-width"),    QStringLiteral("min-height"),
           QStringLiteral("max-width"),    QStringLiteral("max-height"),
           QStringLiteral("margin-left"),  QStringLiteral("margin-right"),
           QStringLiteral("margin-top"),   QStringLiteral("margin-bottom"),
           QStringLiteral("padding-left"), QStringLiteral("padding-right"),
           QStringLiteral("padding-top"),  QStringLiteral("padding-bottom"),
           QStringLiteral("font-size"),    QStringLiteral("text-indent"),
           QStringLiteral("border-width"), QStringLiteral("letter-spacing"),
           QStringLiteral("word-spacing")};
    return names.contains(name);
}

bool IsBareNumber(const QString &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number != 0.0;
}

} // namespace

QString CssIdSelector(const QString &id)
{
    QString selector = QStringLiteral("#");
    for (qsizetype i = 0; i < id.size(); ++i) {
        const QChar c = id.at(i);
        // A digit passes only where it cannot start the identifier: not first, and not right after
        // a leading '-'.
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_')
            || c == QLatin1Char('-') || c.unicode() >= 0x80
            || (i > 0 && c.isDigit() && !(i == 1 && id.at(0) == QLatin1Char('-')));
        // Anything else, including non-ASCII spaces such as U+00A0, becomes a hex escape ended by
        // a space, so id "1a" gives "#\31 a".
        if (plain && !c.isSpace() && c.unicode() != 0xa0)
            selector += c;
        else
            selector += QLatin1Char('\\') + QString::number(c.unicode(), 16) + QLatin1Char(' ');
    }
    return selector;
}

QString CleanDeclarations(const QString &declarations)
{
    QString text = declarations;
    // Braces and angle brackets are dropped so a value cannot end the rule or the style element.
    for (const QChar c : {QLatin1Char('{'), QLatin1Char('}'), QLatin1Char('<'), QLatin1Char('>')})
        text.remove(c);
    QStringList kept;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        // Parts without a name before the colon are dropped, and only names are lowercased:
        // "Width: 40; ;color:red" gives "width:40px; color:red".
        if (colon <= 0)
            continue;
        const QString name = part.left(colon).trimmed().toLower();
        QString value = part.mid(colon + 1).trimmed();
        if (name.isEmpty() || value.isEmpty())
            continue;
        if (IsLengthProperty(name) && IsBareNumber(value))
            value += QLatin1String("px");
        kept.append(name + QLatin1Char(':') + value);
    }
    return kept.join(QLatin1String("; "));
}

QString CssUrl(const QString &url)
{
    QString text = url;
    // Backslashes are doubled first so the escapes added below are not doubled again; line breaks
    // and '<' become hex escapes so the value stays on one line and cannot close the style
    // element.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    text.replace(QLatin1Char('\n'), QLatin1String("\\a "));
    text.replace(QLatin1Char('\r'), QLatin1String("\\d "));
    text.replace(QLatin1Char('<'), QLatin1String("\\3c "));
    return QLatin1String("url(\"") + text + QLatin1String("\")");
}

void TPageStyles::AddIdRule(const QString &id, const QString &declarations)
{
    const QString clean = CleanDeclarations(declarations);
    // A rule whose declarations are all dropped is not written.
    if (!clean.isEmpty())
        m_rules.append(CssIdSelector(id) + QLatin1String(" { ") + clean + QLatin1String(" }"));
}

void TPageStyles::AddRule(const QString &selector, const QString &declarations)
{
    const QString clean = CleanDeclarations(declarations);
    if (!clean.isEmpty())
        m_rules.append(selector + QLatin1String(" { ") + clean + QLatin1String(" }"));
}

QString TPageStyles::ClassFor(const QString &declarations)
{
    const QString clean = CleanDeclarations(declarations);
    // Equal cleaned declarations share one class; an empty result still gets one.
    const auto found = m_classes.constFind(clean);
    if (found != m_classes.constEnd())
        return found.value();
    // Names count up from qm1 as classes are added. Because :where() has zero specificity and Text
    // writes class rules first, a matching rule from AddRule or AddIdRule overrides the class.
    const QString name = QStringLiteral("qm") + QString::number(m_classes.size() + 1);
    m_classes.insert(clean, name);
    m_classRules.append(QLatin1String(":where(.") + name + QLatin1String(") { ") + clean
                        + QLatin1String(" }"));
    return name;
}

QString TPageStyles::Text() const
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString text;
    for (const QString &rule : m_classRules)
        text += rule + lineBreak;
    for (const QString &rule : m_rules)
        text += rule + lineBreak;
    return text;
}
