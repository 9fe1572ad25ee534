#include "qoRTBFunction.h"

namespace qoRTB {

FunctionBase::~FunctionBase() = default;

bool FunctionBase::isGlobalFunction(void*) const { return false; }

bool FunctionBase::isInstance(void*) const { return false; }

bool FunctionVoidGlobal::isGlobalFunction(void* fn) const
{
    return fn == reinterpret_cast<void*>(m_fn);
}

} // namespace qoRTB
