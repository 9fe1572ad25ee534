/*
 * Keeps the one process-wide call table, built on first use.
 */
#include "qoThreadSystem.h"

namespace qoThread {

SystemCalls& systemCalls()
{
    static SystemCalls calls;
    return calls;
}

} // namespace qoThread
