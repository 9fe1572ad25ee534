#pragma once

#include <cstdint>
#include <memory>

#include "qoReference.h"

class FillContext;
class ilVQMemoryImg;

// Renders a fill context into an 8-bit RGBA memory image whose pixel (0, 0)
// is the corner of the context's fill box: one solid colour, or a linear or
// radial gradient through a colour map of 8192 entries made from the
// premultiplied keys, read directly or dithered with noise from a 16-bit map.
//
// One object for the process, with shared maps and a shared noise state that
// carries over from fill to fill: one fill renders at a time, on the main
// thread.
class FillAlgorithm
{
public:
    static constexpr int32_t kMapSize = 8192;
    static constexpr int32_t kMapChannels = 4;

    static FillAlgorithm* instance();
    virtual ~FillAlgorithm();

    // The fill to render and its target (both borrowed until the next call;
    // pass null and an empty reference after use).
    virtual void setParameters(FillContext* context, qo::Reference<ilVQMemoryImg> target);
    // Renders by the context's fill type; an unknown type renders nothing.
    virtual void fill();

    void doLinearFillWithDither();
    void doLinearFillNoDither();
    void doRadianFillWithDither();
    void doRadianFillNoDither();
    // One pixel at t along the gradient from the 16-bit map, its colour
    // channels dithered by the bytes of noise.
    void getColorWithDither(float t, unsigned int& out, unsigned int noise) const;
    void generateColorMap16BitsPerchannel();
    void generateColorMap8BitsPerChannel();

    const uint32_t* colorMap8() const { return m_colorMap8.get(); }

private:
    FillAlgorithm();
    FillAlgorithm(const FillAlgorithm&) = delete;
    FillAlgorithm& operator=(const FillAlgorithm&) = delete;

    // What every gradient renderer needs of the target and the geometry.
    struct Frame;
    bool frame(Frame& f);
    // The box (0, 0, width, height) of the target, clipped to it.
    void fillTarget(uint32_t color, int width, int height);
    static uint32_t nextNoise();

    FillContext* m_context = nullptr;
    qo::Reference<ilVQMemoryImg> m_target;
    std::unique_ptr<uint32_t[]> m_colorMap8;  // R | G << 8 | B << 16 | A << 24
    std::unique_ptr<uint16_t[]> m_colorMap16; // A, R, G, B per entry
    uint32_t m_firstColor = 0, m_lastColor = 0;

    static uint32_t sm_z;
    static uint32_t sm_w;
};
