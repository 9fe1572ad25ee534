#pragma once

#include <cstddef>

#include "qoIString.h"

namespace qoOS {
class Uuid;
}

// New identifiers of the brush library: 32 upper-case hexadecimal digits of a
// random UUID.  The bytes come from the foundation's UUID, else from the
// kernel's random source; when neither gives any the answer is empty, so that
// the caller fails instead of reusing an identifier.
namespace TpCompactUuid {

using UuidSource = bool (*)(qoOS::Uuid& uuid);
using ByteSource = bool (*)(unsigned char* bytes, size_t count);

bool foundationUuid(qoOS::Uuid& uuid);
// getrandom(2), all of the bytes or false.
bool kernelBytes(unsigned char* bytes, size_t count);

// The identifier from the first source that gives one.
qoString::IString make(UuidSource uuid = foundationUuid, ByteSource bytes = kernelBytes);

} // namespace TpCompactUuid
