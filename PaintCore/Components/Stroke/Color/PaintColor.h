#pragma once

// A paint colour of four floats, each nominally in 0..1, with its packed 32-bit
// form.  Packed words carry red in the low byte unless the process-wide swizzle
// flag says blue.
struct PaintColor
{
    PaintColor() = default;
    PaintColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    // Unpacks four bytes; components within 0.0001 of 0 or 1 become exactly that.
    void SetABGR(unsigned int v);
    // Packs each component rounded to a byte, in the order the flag gives;
    // components outside 0..1 saturate, NaN packs as 0.
    void GetABGR(unsigned int& out) const;
    // The same rounding, always with red in the low byte.
    unsigned int GetABGR() const;

    static void SetColorSwizle(bool swizzled) { s_isColorSwizled = swizzled; }
    static bool IsColorSwizle() { return s_isColorSwizled; }

    bool operator==(const PaintColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const PaintColor& o) const { return !(*this == o); }

    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static bool s_isColorSwizled;
};
