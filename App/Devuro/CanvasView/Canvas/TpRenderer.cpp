/*
 * Draws a layer-stack view in frames: beginDraw opens the source's screen update, takes the view
 * bound and clears, the drawing calls follow, and endDraw closes the update and adds the frame
 * rate when asked. The base class keeps the source and the frame counter; the OpenGL class does
 * the drawing. The canvas goes to the screen through the texture grid, whose damaged part is
 * uploaded first, or directly as pixels. Overlays are clipped to the bound taken by beginDraw, so
 * they depend on that call. The ants' patterns are shared by the renderers of the process.
 */
#include "TpRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <GL/gl.h>

#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpCanvasGLTextureManager.h"
#include "TpCoords.h"
#include "TpDrawImage.h"
#include "TpEngineTimers.h"
#include "ViewerParms.h"
#include "ilPageTileManager.h"
#include "qoPathText.h"

#ifndef GL_BGRA
// Headers that stop at OpenGL 1.1 lack this constant.
#define GL_BGRA 0x80E1
#endif

namespace {
// The two patterns are complements, so the coloured and the white pass of a line fill each other's
// gaps.
uint16_t g_antsPatterns[2] = {0xF0F0, 0x0F0F};

uint16_t rotateLeft(uint16_t pattern)
{
    // The shift is done in int, and the cast drops bit 16 after the top bit has been brought round
    // to bit 0: 0xF0F0 becomes 0xE1E1.
    return uint16_t((pattern << 1) | (pattern >> 15));
}

ilTile boundsOf(ilVQMemoryImg* image)
{
    const ilSize size = image->getSize();
    return ilTile(0, 0, 0, size.x, size.y, 1);
}

// The bounding box of the tile's four corners moved by the conversion.
template <class Convert>
ilTile convertedBox(const ilTile& tile, Convert convert)
{
    // A conversion that turns can make any corner the outermost one, so two opposite corners would
    // not do.
    float xs[4] = {float(tile.x), float(tile.x + tile.nx), float(tile.x + tile.nx), float(tile.x)};
    float ys[4] = {float(tile.y), float(tile.y), float(tile.y + tile.ny), float(tile.y + tile.ny)};
    for (int i = 0; i < 4; ++i)
        convert(xs[i], ys[i]);
    // Rounding goes outwards so that partly covered pixels are included: 2.3 to 7.1 becomes 2 to
    // 8, a width of 6.
    const float x0 = std::floor(*std::min_element(xs, xs + 4)), x1 = std::ceil(*std::max_element(xs, xs + 4));
    const float y0 = std::floor(*std::min_element(ys, ys + 4)), y1 = std::ceil(*std::max_element(ys, ys + 4));
    return ilTile(int(x0), int(y0), 0, int(x1 - x0), int(y1 - y0), 1);
}
} // namespace

const TpRenderer::LineStyle TpRenderer::StaticBlackWhiteDashedLine = {LineStyle::kStaticDashes, 1.0f, 0xff000000};
const TpRenderer::LineStyle TpRenderer::DynamicBlackWhiteDashedLine = {LineStyle::kMovingDashes, 1.0f, 0xff000000};

// ---- TpRenderer ---------------------------------------------------------------

TpRenderer::~TpRenderer() = default;

void TpRenderer::initialize(ViewerParms* parms, int stack)
{
    m_parms = parms;
    // The source is in place before onInitialized runs, so an override can already use it.
    m_source = std::make_unique<TpRendererSourceLayerStack>(stack);
    onInitialized();
}

void TpRenderer::initialize(ViewerParms* parms, TpDevuroDocument* document)
{
    m_parms = parms;
    m_source = std::make_unique<TpRendererSourceDoc>(document);
    onInitialized();
}

void TpRenderer::setRendererSource(TpDevuroDocument* document)
{
    // Drops the old source without running onInitialized again. Call it between frames: endDraw
    // closes the screen update on the source set at that moment, not on the one beginDraw opened.
    m_source = std::make_unique<TpRendererSourceDoc>(document);
}

int TpRenderer::GetLayerStackHandle() const
{
    return m_source ? m_source->GetLayerStackHandle() : -1;
}

void TpRenderer::endDraw()
{
    // Comes before the early return below, so the update begun in beginDraw is ended whether or
    // not the rate is shown.
    if (m_source)
        m_source->EndScreenUpdate();
    // Only the presence of the variable counts, not its value.
    if (!std::getenv("IKZ_FPS"))
        return;
    // On the engine timers' monotonic clock, which tests move by hand.
    const double now = TpEngineTimers::theOne().now();
    // The first counted frame only starts the clock. Later frames each close one interval, so
    // frames divided by time is a true rate.
    if (!m_counting) {
        m_counting = true;
        m_frames = 0;
        m_lastUpdate = now;
        m_lastRate = 0;
    } else {
        ++m_frames;
        if (now - m_lastUpdate >= 1.0) {
            // Divides by the time really passed, not by one second: 30 frames in 1.25 seconds give
            // 24.
            m_lastRate = float(m_frames / (now - m_lastUpdate));
            m_frames = 0;
            m_lastUpdate = now;
        }
    }
    _displayFPS(m_lastRate);
}

void TpRenderer::marchAntsTrigger()
{
    // Both patterns turn by the same step, which keeps them complements. Nothing is redrawn here;
    // the new patterns show the next time a moving line is drawn.
    g_antsPatterns[0] = rotateLeft(g_antsPatterns[0]);
    g_antsPatterns[1] = rotateLeft(g_antsPatterns[1]);
}

ilTile TpRenderer::antsStepTile(ilTile tile)
{
    // This pixel of margin is in canvas units, so it has to be added before the conversion and
    // grows with the zoom.
    tile.x -= 1;
    tile.y -= 1;
    tile.nx += 2;
    tile.ny += 2;
    TpCoords::convertToScreenCoords(tile);
    float sx = 1, sy = 1;
    if (const LayerStackTransform* transform = PaintCore.GetLayerStackTransform(-2)) {
        sx = transform->m_scaleX;
        sy = transform->m_scaleY;
    }
    // The dashes reach past the outline by the line's width.
    if (tile.x > 0)
        tile.x -= int(2 * sx) + 2;
    if (tile.y > 0)
        tile.y -= int(2 * sy) + 2;
    // At scale 1 the near edges move out by 4 and the size grows by 8, which leaves 4 on the far
    // side. An edge at or below 0 stays put, and the full 8 then fall on the far side.
    tile.nx += int(4 * sx) + 4;
    tile.ny += int(4 * sy) + 4;
    return tile;
}

uint16_t TpRenderer::antsPattern(int which)
{
    return g_antsPatterns[which == 0 ? 0 : 1];
}

// ---- TpRendererOpenGL -----------------------------------------------------------

unsigned TpRendererOpenGL::pixelFormat() const
{
    // Must match the byte layout of the images given to drawImg, together with pixelType.
    return GL_BGRA;
}

unsigned TpRendererOpenGL::pixelType() const
{
    return GL_UNSIGNED_BYTE;
}

void TpRendererOpenGL::beginDraw(const ilTile&)
{
    if (source())
        source()->BeginScreenUpdate();
    // Taken once a frame; overlays, crop shade and frame-rate text all use this copy.
    m_viewBound = viewBound();
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void TpRendererOpenGL::transformView(const LayerStackTransform& transform, bool vfb, int x, int y)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float cx = transform.m_centreX, cy = transform.m_centreY;
    // OpenGL applies the last call to a point first: the buffer is moved to its origin, then
    // turned about the centre. The scale is left out because the buffer's pixels already have it.
    if (vfb) {
        if (transform.m_angle != 0) {
            glTranslatef(cx, cy, 0);
            glRotatef(transform.m_angle, 0, 0, 1);
            glTranslatef(-cx, -cy, 0);
        }
        glTranslatef(float(x), float(y), 0);
        return;
    }
    // Read from the bottom up: offset and centre are taken off in canvas units, then the point is
    // turned, scaled and moved back to the centre. Unturned this is point times scale minus
    // offset: 50 at scale 2 and offset 10 lands on 90. Neither scale may be 0.
    const float sx = transform.m_scaleX, sy = transform.m_scaleY;
    glTranslatef(cx, cy, 0);
    glScalef(sx, sy, 1);
    glRotatef(transform.m_angle, 0, 0, 1);
    glTranslatef(-cx / sx, -cy / sy, 0);
    glTranslatef(-transform.m_offsetX / sx, -transform.m_offsetY / sy, 0);
}

void TpRendererOpenGL::drawLayerStack(bool update, bool direct, bool vfb, TpVFBParms* parms)
{
    TpRendererSource* from = source();
    if (!from)
        return;
    TpCanvasGLTextureManager& grid = TpCanvasGLTextureManager::instance();
    qo::Reference<ilVQMemoryImg> image;
    // The frame buffer is scaled already: unturned, it is only moved by whole
    // pixels.
    bool oneTexelAPixel = false;
    // A given buffer is not uploaded here. Its image is used for direct drawing and for the size,
    // while the texture path draws what the grid holds.
    if (parms) {
        image = parms->m_image;
        transformView(parms->m_transform, vfb, parms->m_originX, parms->m_originY);
        oneTexelAPixel = vfb && parms->m_transform.m_angle == 0;
    } else {
        // Without an update the image stays null: direct drawing then shows nothing, and the
        // texture path repeats the grid's last contents.
        if (update) {
            const ilPageTileManager* regions = from->GetUpdateRegions();
            const ilTile damage = regions ? ilTile(ilTileUnion(regions->getUnionTile(), from->GetUpdateVFBRegion()))
                                          : from->GetUpdateVFBRegion();
            if (vfb) {
                image = from->GetUpdateImage(true);
                if (image && !direct) {
                    // The damage is in layer-stack coordinates and may be turned on its way to the
                    // buffer, so its bounding box is uploaded.
                    const ilTile box = convertedBox(damage, [from](float& x, float& y) {
                        from->LayerStackToVFBCoords(x, y);
                    });
                    // Cut to the image, so that the upload reads no pixels outside it.
                    const ilTile area(box, boundsOf(image.get()));
                    if (!area.isEmpty())
                        grid.updateTextureContents(area.x, area.y, area.nx, area.ny, image.get(), area.x, area.y);
                }
            } else if (!damage.isEmpty()) {
                image = from->GetUpdateImage(false);
                if (image && !direct) {
                    int ox = 0, oy = 0;
                    from->GetLayerStackOffset(ox, oy);
                    // The image's origin differs from the layer stack's by this offset: damage at
                    // -20 with an offset of 100 starts at image column 80.
                    const ilTile moved(damage.x + ox, damage.y + oy, 0, damage.nx, damage.ny, 1);
                    const ilTile area(moved, boundsOf(image.get()));
                    if (!area.isEmpty())
                        grid.updateTextureContents(area.x, area.y, area.nx, area.ny, image.get(), area.x, area.y);
                }
            }
        }
        const ilTile frame = vfbTile();
        transformView(from->GetLayerStackTransform(), vfb, frame.x, frame.y);
        oneTexelAPixel = vfb && from->GetLayerStackTransform().m_angle == 0;
    }
    if (direct) {
        if (image) {
            // The matrix moves only the start of the image; glDrawPixels does not turn or scale
            // the pixels by it.
            const ilTile bounds = boundsOf(image.get());
            drawImg(0, 0, bounds.nx, bounds.ny, image.get(), 0, 0);
        }
    } else {
        int w = grid.imageWidth(), h = grid.imageHeight();
        if (vfb && parms && parms->m_image) {
            const ilTile bounds = boundsOf(parms->m_image.get());
            w = bounds.nx;
            h = bounds.ny;
        }
        drawImgTexture(0, 0, w, h, oneTexelAPixel);
    }
    // What is drawn next is given in view pixels and must not inherit the canvas transform.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void TpRendererOpenGL::drawImgTexture(int x, int y, int w, int h, bool oneTexelAPixel)
{
    bool checker = true;
    if (source() && source()->IsBackgroundColorOn()) {
        const PaintColor colour = source()->GetBackgroundColor();
        auto byte = [](float channel) { return uint32_t(std::lround(channel * 255)); };
        // The checker stays on only if the four channels round to 0. Full red at alpha 0 packs to
        // 255 and turns it off. Channels are expected from 0 to 1, as a larger one would spill
        // into its neighbour's byte.
        const uint32_t packed = byte(colour.r) | byte(colour.g) << 8 | byte(colour.b) << 16 | byte(colour.a) << 24;
        checker = packed == 0;
    }
    TpCanvasGLTextureManager::instance().drawTextures(x, y, w, h, checker, oneTexelAPixel);
}

void TpRendererOpenGL::drawImg(int x, int y, int w, int h, ilVQMemoryImg* image, int srcX, int srcY)
{
    if (!image || !image->getData())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Rows are as long as the whole image even when only a part of it is drawn; the two skips
    // choose where that part starts.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image->getWidth());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, srcX);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, srcY);
    if (x < 0 || y < 0) {
        // A raster position outside the window is invalid: start at the
        // origin and move by an empty bitmap.
        glRasterPos2i(0, 0);
        glBitmap(0, 0, 0, 0, float(x), float(y), nullptr);
    } else {
        glRasterPos2i(x, y);
    }
    glDrawPixels(w, h, pixelFormat(), pixelType(), image->getData());
    // Unpack settings persist in the context and would skew later texture uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
}

void TpRendererOpenGL::drawOverlay(ilVQMemoryImg* image, const ilXYobj<ilXYstruct<int>, int>& offset, float)
{
    if (!image)
        return;
    const ilTile bounds = boundsOf(image);
    const ilTile placed(bounds.x + offset.x, bounds.y + offset.y, 0, bounds.nx, bounds.ny, 1);
    const ilTile visible(placed, m_viewBound);
    if (visible.isEmpty())
        return;
    // The source start makes up for what was clipped: an image 50 wide at x -10, in a view
    // starting at 0, is drawn at 0, 40 wide, from its column 10.
    drawImg(visible.x, visible.y, visible.nx, visible.ny, image, visible.x - offset.x, visible.y - offset.y);
}

void TpRendererOpenGL::drawPolyline(const float* points, int count, bool closed, const LineStyle& style)
{
    if (!points || count <= 0)
        return;
    glLineWidth(style.m_width);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The points are x, y pairs, so the array holds twice count floats. OpenGL reads it during the
    // draw calls, and it must stay valid until they are done.
    glVertexPointer(2, GL_FLOAT, 0, points);
    const GLenum mode = closed ? GL_LINE_LOOP : GL_LINE_STRIP;
    const uint8_t* rgb = reinterpret_cast<const uint8_t*>(&style.m_colour);
    glColor4ub(rgb[0], rgb[1], rgb[2], 255);
    if (style.m_kind == LineStyle::kSolid) {
        glDrawArrays(mode, 0, count);
    } else {
        const bool moving = style.m_kind == LineStyle::kMovingDashes;
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, moving ? antsPattern(0) : 0xF0F0);
        // The stipple restarts with each draw call, so the white pass lines up with the coloured
        // one. At factor 1 a dash is 4 pixels long.
        glDrawArrays(mode, 0, count);
        glColor4ub(255, 255, 255, 255);
        glLineStipple(1, moving ? antsPattern(1) : 0x0F0F);
        glDrawArrays(mode, 0, count);
        glDisable(GL_LINE_STIPPLE);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    // The current colour persists and would tint textures drawn later.
    glColor4ub(255, 255, 255, 255);
}

void TpRendererOpenGL::drawCropBound(const ilTile& crop, bool vfb)
{
    ilTile bound = m_viewBound;
    if (vfb && source()) {
        transformView(source()->GetLayerStackTransform(), true, 0, 0);
        // From here the bound is in frame-buffer pixels, and the crop must be too; the matrix
        // turns both with the canvas.
        bound = vfbTile();
    }
    const ilTile visible(bound, crop);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Premultiplied black at alpha 0.65.
    glColor4f(0, 0, 0, 0.65f);
    const float bx = float(bound.x), by = float(bound.y), bw = float(bound.nx), bh = float(bound.ny);
    glBegin(GL_QUADS);
    // With no part of the crop in sight the whole bound is dimmed.
    if (visible.isEmpty()) {
        glVertex2f(bx, by);
        glVertex2f(bx + bw, by);
        glVertex2f(bx + bw, by + bh);
        glVertex2f(bx, by + bh);
    } else {
        const float cx = float(visible.x), cy = float(visible.y), cw = float(visible.nx), ch = float(visible.ny);
        // Each quad joins one edge of the bound to the same edge of the crop. They meet along the
        // corners without overlapping, since the translucent black would darken an overlap twice.
        // For a bound of 100 by 100 and a crop from 20 to 80, the first runs (0,0), (100,0),
        // (80,20), (20,20).
        const float quads[4][8] = {
            {bx, by, bx + bw, by, cx + cw, cy, cx, cy},
            {bx + bw, by, bx + bw, by + bh, cx + cw, cy + ch, cx + cw, cy},
            {bx + bw, by + bh, bx, by + bh, cx, cy + ch, cx + cw, cy + ch},
            {bx, by + bh, bx, by, cx, cy, cx, cy + ch},
        };
        for (const auto& quad : quads)
            for (int i = 0; i < 4; ++i)
                glVertex2f(quad[2 * i], quad[2 * i + 1]);
    }
    glEnd();
    glColor4f(1, 1, 1, 1);
    glBlendFunc(GL_ONE, GL_ZERO);
    if (vfb) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    glDisable(GL_BLEND);
}

void TpRendererOpenGL::_displayFPS(float rate)
{
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %.1f", double(rate));
    const qo::Reference<TpDrawImage> image = TpDrawImage::updateTextOverlayImage(nullptr, qoOS::fromUTF8(text), 1.0f);
    if (!image)
        return;
    const ilTile bounds = boundsOf(image.get());
    // Puts the text's far corner on that of a bound starting at 0: 60 pixels of text in a view 800
    // wide start at 740.
    drawOverlay(image.get(), ilXYobj<ilXYstruct<int>, int>(m_viewBound.nx - bounds.nx, m_viewBound.ny - bounds.ny),
                1.0f);
}

TpRendererFactory::~TpRendererFactory() = default;
