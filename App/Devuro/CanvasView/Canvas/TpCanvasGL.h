#pragma once

#include <cstdint>
#include <vector>

// The OpenGL calls the canvas texture grid makes, so that the grid's
// arithmetic can be checked against a texture store in memory and its
// uploads counted.  Textures are 512 x 512 RGBA, filled from bytes R, G, B, A.
// Main thread only, with the canvas context current.
class TpCanvasGL
{
public:
    // One textured quad of the grid: the four corners in image pixels and the
    // matching texture coordinates (0..1), counter-clockwise from (x0, y0).
    struct Quad
    {
        unsigned m_texture = 0;
        float m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
        float m_s0 = 0, m_t0 = 0, m_s1 = 0, m_t1 = 0;
    };

    virtual ~TpCanvasGL();

    virtual void genTextures(int count, unsigned* names) = 0;
    virtual void deleteTextures(int count, const unsigned* names) = 0;
    // Clamped edges, linear filters; the whole texture from zeros.
    virtual void defineTexture(unsigned name, float magnificationFilter, const uint8_t* zeros) = 0;
    // The area (texelX, texelY, width, height) of the texture from pixels
    // whose rows are rowLength pixels long, starting at (skipX, skipY).
    virtual void texSubImage2D(unsigned name, int texelX, int texelY, int width, int height, int rowLength,
                               int skipX, int skipY, const uint32_t* pixels) = 0;
    // With checker: an opaque 8 px checkerboard of white and grey 191 first,
    // then the textures blended over it (premultiplied); else opaque textures.
    // When each texel lands on one pixel, the textures are point sampled:
    // the same pixels as linear filtering there, at a fraction of a software
    // renderer's cost.
    virtual void drawQuads(const std::vector<Quad>& quads, bool checker, bool oneTexelAPixel) = 0;
};
