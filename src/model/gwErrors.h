#pragma once

#include <QString>

#include <stdexcept>

// Failures travel as exceptions with a short English message. Operations that load, save or
// publish catch EQuillError, show its message and pass the failure on or stop.
class EQuillError : public std::runtime_error
{
public:
    explicit EQuillError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Internal consistency checks ("Invalid Page Node", "Component is NULL." ...). A caller that
// trips one has a bug; the check fails loudly with its fixed message.
class EQuillAssertion : public EQuillError
{
public:
    using EQuillError::EQuillError;
};

inline void QuillAssert(bool condition, const char *message)
{
    if (!condition)
        throw EQuillAssertion(QString::fromLatin1(message));
}
