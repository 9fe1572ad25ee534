#pragma once

#include <cstddef>

namespace qo {

// System allocation for container storage.  The containers are written for
// allocations that succeed, so running out of memory stops the program with a
// message instead of carrying on with a null pointer.
void* checkedMalloc(size_t size);
void* checkedRealloc(void* p, size_t size);

} // namespace qo
