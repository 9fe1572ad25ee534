#pragma once

#include "ZizeDocument.h"
#include "ZizeWpiPackets.h"

namespace Zize {

// A pen document read from a WPI file, with the file's header packets.
class WpiDocument : public Document
{
public:
    FileDescriptor m_fileDescriptor;
    PhysicalParams m_physicalParams;
    FileDateTime m_fileDateTime;
};

} // namespace Zize
