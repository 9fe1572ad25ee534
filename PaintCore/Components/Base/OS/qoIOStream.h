#pragma once

#include "qoUtilError.h"

namespace qoOS {

// Something bytes can be read from and written to.  The count out-parameters
// (may be null) receive the number of bytes moved.
class IOStream
{
public:
    virtual ~IOStream() = default;
    virtual qoUtil::Error read(void* buffer, unsigned long size, unsigned long* count) = 0;
    virtual qoUtil::Error write(void const* buffer, unsigned long size, unsigned long* count) = 0;
};

} // namespace qoOS
