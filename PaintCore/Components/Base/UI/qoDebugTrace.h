#ifndef QODEBUGTRACE_H
#define QODEBUGTRACE_H

#include "qoIString.h"

namespace qoDebugTools {

// A named diagnostic facility that stays silent until it is enabled.
class qoDebugTrace {
public:
    explicit qoDebugTrace(const qoString::IString& name);
    virtual ~qoDebugTrace();

    const qoString::IString& getName() const { return m_name; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    qoString::IString m_name;
    bool m_enabled;
};

} // namespace qoDebugTools

#endif
