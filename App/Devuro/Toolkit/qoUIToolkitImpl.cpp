#include "qoUIToolkitImpl.h"

#include <typeinfo>

#include "qoCString.h"
#include "qoUIDumpFile.h"

namespace qoUI {

ToolkitImpl::ToolkitImpl() = default;

ToolkitImpl::~ToolkitImpl()
{
    sigDestroyed.send(this);
}

void ToolkitImpl::dump(DumpFile& file, int indent) const
{
    qoString::CString name;
    demangleCppTypeidName(name, typeid(*this).name());
    // "%p" already starts with 0x: the doubled prefix is the dump's own format.
    file.printf(indent, "ToolkitImpl %s (ptr = 0x%p)\n", name.asChar(), static_cast<const void*>(this));
}

} // namespace qoUI
