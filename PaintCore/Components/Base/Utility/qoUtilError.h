#ifndef QOUTILERROR_H
#define QOUTILERROR_H

// The failure report of file and document operations: a code (0 = success, other
// values defined by the layer that raises them) and an optional formatted message.

#include <memory>

namespace qoString {
class IString;
}

namespace qoUtil {

class Error {
public:
    Error();
    // The message is formatted only for a non-empty fmt; a byte fmt is decoded from
    // the locale's multibyte encoding first.
    Error(int code, const char* fmt, ...);
    Error(int code, const wchar_t* fmt, ...);
    Error(const Error& other);
    Error& operator=(const Error& other);
    virtual ~Error();

    int code() const { return m_code; }
    // Locale multibyte bytes, "" without a message; valid until the error changes.
    const char* message() const;

    bool operator==(const Error& other) const;
    bool operator!=(const Error& other) const { return !(*this == other); }

private:
    int m_code = 0;
    std::unique_ptr<qoString::IString> m_message;
};

} // namespace qoUtil

#endif
