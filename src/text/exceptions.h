#pragma once
// Exceptions named after the class library's, carrying the exact message texts users see.
#include <QString>

#include <exception>
#include <string>

namespace vrl {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }
    // The class name as the class library spells it (shown by error dialogs).
    virtual const char *className() const noexcept { return "Exception"; }

private:
    QString m_message;
    std::string m_utf8;
};

#define VRL_DECLARE_EXCEPTION(Name, Base)                                                          \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        const char *className() const noexcept override { return #Name; }                          \
    };

VRL_DECLARE_EXCEPTION(EConvertError, Exception)
VRL_DECLARE_EXCEPTION(EStreamError, Exception)
VRL_DECLARE_EXCEPTION(EFileStreamError, EStreamError)
VRL_DECLARE_EXCEPTION(EFOpenError, EFileStreamError)
VRL_DECLARE_EXCEPTION(EFCreateError, EFileStreamError)
VRL_DECLARE_EXCEPTION(EReadError, EStreamError)
VRL_DECLARE_EXCEPTION(EWriteError, EStreamError)
VRL_DECLARE_EXCEPTION(EListError, Exception)
VRL_DECLARE_EXCEPTION(EIntError, Exception)
VRL_DECLARE_EXCEPTION(EDivByZero, EIntError)
VRL_DECLARE_EXCEPTION(ERangeError, EIntError)
VRL_DECLARE_EXCEPTION(EIntOverflow, EIntError)
VRL_DECLARE_EXCEPTION(EMathError, Exception)
VRL_DECLARE_EXCEPTION(EInvalidOp, EMathError)
VRL_DECLARE_EXCEPTION(EZeroDivide, EMathError)
VRL_DECLARE_EXCEPTION(EOverflow, EMathError)
VRL_DECLARE_EXCEPTION(EUnderflow, EMathError)
VRL_DECLARE_EXCEPTION(EInOutError, Exception)
VRL_DECLARE_EXCEPTION(EOSError, Exception)
VRL_DECLARE_EXCEPTION(EOutOfMemory, Exception)
VRL_DECLARE_EXCEPTION(EInvalidOperation, Exception)
VRL_DECLARE_EXCEPTION(EComponentError, Exception)

// The silent exception: it ends what is running and is never shown.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    using Exception::Exception;
    const char *className() const noexcept override { return "EAbort"; }
};

// Messages of the class library's conversions.
QString invalidIntegerMessage(const QString &text);   // '%s' is not a valid integer value
QString invalidFloatMessage(const QString &text);     // '%s' is not a valid floating point value
// Messages of component names, in the interface's Russian.
QString invalidComponentNameMessage(const QString &name);
QString duplicateComponentNameMessage(const QString &name);

} // namespace vrl
