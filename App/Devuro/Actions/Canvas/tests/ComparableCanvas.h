#pragma once

#include <cctype>
#include <string>

#include "PaintManager.h"
#include "StackFingerprint.h"

// A fingerprint without what differs between two canvases built alike: the
// layer handles (" 0x… '") and the numbers of the engine's automatic layer
// names ("'PaintLayer-…'").  Two such canvases then compare on their pixels
// and properties alone.
inline StackFingerprint comparable(const StackFingerprint& fingerprint)
{
    const std::string& in = fingerprint.text;
    const std::string automaticName = "'PaintLayer-";
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        if (in.compare(i, 3, " 0x") == 0) {
            size_t end = i + 3;
            while (end < in.size() && std::isxdigit(static_cast<unsigned char>(in[end])))
                ++end;
            if (end > i + 3 && in.compare(end, 2, " '") == 0) {
                i = end; // the blank and the name follow
                continue;
            }
        }
        if (in.compare(i, automaticName.size(), automaticName) == 0) {
            size_t end = i + automaticName.size();
            while (end < in.size() && std::isdigit(static_cast<unsigned char>(in[end])))
                ++end;
            out += "'PaintLayer";
            i = end;
            continue;
        }
        out += in[i++];
    }
    return {out};
}

// The stack's fingerprint with its canvas: bounds and offset, which a change
// of the canvas's size moves without touching a layer.
inline StackFingerprint withCanvas(int stack, const StackFingerprint& fingerprint)
{
    int x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, stack);
    PaintCore.GetLayerStackOffset(ox, oy, stack);
    return {fingerprint.text + "canvas " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) +
            "x" + std::to_string(h) + " offset " + std::to_string(ox) + "," + std::to_string(oy) + "\n"};
}
