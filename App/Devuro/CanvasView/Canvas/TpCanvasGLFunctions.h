#pragma once

#include "TpCanvasGL.h"

// The canvas grid's calls on the real OpenGL of the current context, counting
// the sub-image uploads so that tests and the frame can see what a stroke
// re-uploaded.
class TpCanvasGLFunctions : public TpCanvasGL
{
public:
    static TpCanvasGLFunctions& theOne();

    void genTextures(int count, unsigned* names) override;
    void deleteTextures(int count, const unsigned* names) override;
    void defineTexture(unsigned name, float magnificationFilter, const uint8_t* zeros) override;
    void texSubImage2D(unsigned name, int texelX, int texelY, int width, int height, int rowLength, int skipX,
                       int skipY, const uint32_t* pixels) override;
    void drawQuads(const std::vector<Quad>& quads, bool checker, bool oneTexelAPixel) override;

    // glTexSubImage2D calls since the start, and the distinct textures they
    // went to since the last reset.
    long uploadCount() const { return m_uploads; }
    const std::vector<unsigned>& uploadedTextures() const { return m_uploadedTextures; }
    void resetUploadedTextures() { m_uploadedTextures.clear(); }

private:
    long m_uploads = 0;
    std::vector<unsigned> m_uploadedTextures;
};
