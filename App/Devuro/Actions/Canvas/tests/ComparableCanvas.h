#pragma once

#include <regex>
#include <string>

#include "StackFingerprint.h"

// A fingerprint without what differs between two canvases built alike: the
// layer handles and the numbers of the engine's automatic layer names.  Two
// such canvases then compare on their pixels and properties alone.
inline StackFingerprint comparable(const StackFingerprint& fingerprint)
{
    static const std::regex handle(" 0x[0-9a-f]+ '"), automaticName("'PaintLayer-[0-9]+'");
    return {std::regex_replace(std::regex_replace(fingerprint.text, handle, " '"), automaticName, "'PaintLayer'")};
}
