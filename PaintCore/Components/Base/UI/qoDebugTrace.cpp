/*
 * Starts each trace disabled, under a name fixed at construction.
 */
#include "qoDebugTrace.h"

namespace qoDebugTools {

qoDebugTrace::qoDebugTrace(const qoString::IString& name) : m_name(name), m_enabled(false)
{
}

qoDebugTrace::~qoDebugTrace() = default;

} // namespace qoDebugTools
