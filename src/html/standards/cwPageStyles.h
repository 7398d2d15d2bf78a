#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The style block of a standards page: the rules that place each element (one per element id),
// the classes that stand for the presentation old markup gave in attributes, and the page's own
// rules (body colours and background).
class TPageStyles
{
public:
    // A rule for the element with this id; declarations as in a style attribute.
    void AddIdRule(const QString &id, const QString &declarations);
    // A rule with a selector the writer made itself (never from stored text).
    void AddRule(const QString &selector, const QString &declarations);
    // A whole rule (an @keyframes block ...) the writer made itself, never from stored text.
    void AddRawRule(const QString &rule) { m_rules.append(rule); }
    // The class standing for these declarations: one per distinct set, "qm1", "qm2" ... Its rule
    // weighs no more than a presentation attribute did: any rule of the site's own style sheet
    // wins over it.
    QString ClassFor(const QString &declarations);

    // The rules, one per line, safe inside a style element.
    QString Text() const;

private:
    QStringList m_rules;
    QStringList m_classRules;
    QHash<QString, QString> m_classes; // declarations -> class name
};

// "#" and the id as a CSS selector: every character that is not a letter, digit, '-' or '_' is
// escaped, so any stored id selects exactly its element.
QString CssIdSelector(const QString &id);

// Declarations from stored values made safe for a style block: no character that could end the
// rule or the style element; lengths written as bare numbers (which old pages' browsers read
// as pixels) get their unit.
QString CleanDeclarations(const QString &declarations);

// A URL for url(...) in CSS: quoted, with quotes, backslashes and line breaks escaped.
QString CssUrl(const QString &url);
