/*
 * Carries out the texture grid's operations with fixed-function OpenGL in whichever context is
 * current. Textures are defined once from zeros and filled piecewise by sub-image uploads;
 * drawQuads then paints one quad list in one pass, or in three when the checkerboard is wanted.
 * The functions that bind a texture end by binding 0, and drawQuads also leaves blending off and
 * the texture environment at GL_MODULATE. The upload statistics live in the single instance and
 * count the uploads that clear a texture too.
 */
#include "TpCanvasGLFunctions.h"

#include <algorithm>

#include <GL/gl.h>

#ifndef GL_UNSIGNED_INT_8_8_8_8_REV
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#endif

namespace {
const int kSize = 512;

// 32 x 32 bits, most significant first: squares of 8 x 8 in window
// coordinates for the grey half of the checkerboard.
const GLubyte* checkerStipple()
{
    static GLubyte pattern[128];
    static bool made = false;
    if (!made) {
        for (int row = 0; row < 32; ++row) {
            // Each pattern byte covers 8 pixels across. Rows 0 to 7 set bytes 1 and 3, so pixels 8
            // to 15 and 24 to 31 are grey; rows 8 to 15 set bytes 0 and 2 instead, which gives the
            // alternating squares.
            const bool odd = (row / 8) % 2 == 1;
            for (int byte = 0; byte < 4; ++byte)
                pattern[row * 4 + byte] = ((byte % 2 == 1) != odd) ? 0xFF : 0x00;
        }
        made = true;
    }
    return pattern;
}

void setFilters(GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

// Point sampled textures get their linear filters back after their quad.
void emitQuads(const std::vector<TpCanvasGL::Quad>& quads, bool textured, bool pointSampled)
{
    for (const TpCanvasGL::Quad& quad : quads) {
        if (textured)
            glBindTexture(GL_TEXTURE_2D, quad.m_texture);
        // Filters belong to the bound texture and may not be changed between glBegin and glEnd, so
        // they are switched after the bind and put back before the next quad binds another
        // texture.
        if (pointSampled)
            setFilters(GL_NEAREST);
        glBegin(GL_QUADS);
        glTexCoord2f(quad.m_s0, quad.m_t0);
        glVertex2f(quad.m_x0, quad.m_y0);
        glTexCoord2f(quad.m_s1, quad.m_t0);
        glVertex2f(quad.m_x1, quad.m_y0);
        glTexCoord2f(quad.m_s1, quad.m_t1);
        glVertex2f(quad.m_x1, quad.m_y1);
        glTexCoord2f(quad.m_s0, quad.m_t1);
        glVertex2f(quad.m_x0, quad.m_y1);
        glEnd();
        if (pointSampled)
            setFilters(GL_LINEAR);
    }
}
} // namespace

TpCanvasGLFunctions& TpCanvasGLFunctions::theOne()
{
    static TpCanvasGLFunctions functions;
    return functions;
}

void TpCanvasGLFunctions::genTextures(int count, unsigned* names)
{
    glGenTextures(count, names);
}

void TpCanvasGLFunctions::deleteTextures(int count, const unsigned* names)
{
    glDeleteTextures(count, names);
}

void TpCanvasGLFunctions::defineTexture(unsigned name, float magnificationFilter, const uint8_t* zeros)
{
    glBindTexture(GL_TEXTURE_2D, name);
    // Edge clamping: the one-pixel border already repeats the neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnificationFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, kSize);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    // With GL_RGBA this packed type takes red from the lowest byte of each 32-bit word, which on a
    // little-endian machine is the byte order R, G, B, A in memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, zeros);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void TpCanvasGLFunctions::texSubImage2D(unsigned name, int texelX, int texelY, int width, int height,
                                        int rowLength, int skipX, int skipY, const uint32_t* pixels)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    // These settings let GL cut the area out of the whole image without a copy: with rowLength
    // 1000, skipX 10 and skipY 2 the first pixel read is number 2010. They are global to the
    // context, so they go back to 0 below, or later uploads would read with this layout.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipX);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipY);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, texelX, texelY, width, height, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    ++m_uploads;
    // A linear search keeps each name once, in order of first upload, until the list is reset.
    if (std::find(m_uploadedTextures.begin(), m_uploadedTextures.end(), name) == m_uploadedTextures.end())
        m_uploadedTextures.push_back(name);
}

void TpCanvasGLFunctions::drawQuads(const std::vector<Quad>& quads, bool checker, bool oneTexelAPixel)
{
    glDisable(GL_BLEND);
    if (checker) {
        glColor4f(1, 1, 1, 1);
        emitQuads(quads, false, false);
        // The second pass covers the same quads, but the stipple lets only the grey squares
        // through. It has to be off again before the textures are drawn, or they would be cut by
        // the same pattern.
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(checkerStipple());
        glColor4f(0.75f, 0.75f, 0.75f, 1);
        emitQuads(quads, false, false);
        glDisable(GL_POLYGON_STIPPLE);
        glEnable(GL_BLEND);
        // Colour is already multiplied by alpha, so the source is added whole and only the
        // checkerboard is dimmed by 1 - alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    // The texels as they are: modulating by opaque white gave the same.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    emitQuads(quads, true, oneTexelAPixel);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
}
