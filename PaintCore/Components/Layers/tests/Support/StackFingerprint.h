#pragma once

#include <ostream>
#include <string>

class Layer;
class LayerStack;
class ilImage;

// Everything of a layer stack that an edit or its undo may change, as text, one
// line per item: the tree in order with each layer's handle, name, kind,
// flags, opacity, blend mode, visibility, lock, colour label, offsets, channel
// lock, metadata, text object and a hash of its pixels (not a group's
// composite) and stencil; the
// current layer; the
// background; the selection mask's flags and pixels.  Two stacks with equal
// fingerprints look and behave alike; a failing comparison shows the lines.
struct StackFingerprint
{
    std::string text;

    bool operator==(const StackFingerprint& other) const { return text == other.text; }
    bool operator!=(const StackFingerprint& other) const { return text != other.text; }
};

StackFingerprint fingerprintOf(LayerStack& stack);

// A hash of an image's fill and of the box of pixels that differ from it,
// with the box; "none" for null.
std::string imageHash(ilImage* image);

inline void PrintTo(const StackFingerprint& fingerprint, std::ostream* out)
{
    *out << "\n" << fingerprint.text;
}
