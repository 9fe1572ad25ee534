/*
 * Spreads one image over a grid of overlapping textures and draws any rectangle of it back as
 * quads. renewTextures fixes the grid's layout and clears it, updateTextureContents copies image
 * areas into every texture that holds them, and drawTextures splits an area into one quad per
 * cell. All three work from the same stride and border, so a new layout needs the image uploaded
 * again. Before the first renewTextures the count is 0, and both uploading and drawing do nothing.
 */
#include "TpCanvasGLTextureManager.h"

#include <algorithm>

#include "TpCanvasGLFunctions.h"
#include "ilVQMemoryImg.h"

namespace {
const int kSize = TpCanvasGLTextureManager::kTextureSize;
const float kLinear = 9729.0f; // GL_LINEAR
} // namespace

TpCanvasGL::~TpCanvasGL() = default;

TpCanvasGLTextureManager& TpCanvasGLTextureManager::instance()
{
    // The GL functions object is built while this one is being initialised, so it is destroyed
    // later and the reference held here stays valid until exit.
    static TpCanvasGLTextureManager manager(TpCanvasGLFunctions::theOne());
    return manager;
}

TpCanvasGLTextureManager::TpCanvasGLTextureManager(TpCanvasGL& gl)
    : m_gl(gl), m_zeros(size_t(kSize) * kSize * 4, 0), m_magnificationFilter(kLinear)
{
}

unsigned TpCanvasGLTextureManager::textureName(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return 0;
    return m_names[size_t(row) * m_columns + column];
}

int TpCanvasGLTextureManager::renewTextures(unsigned width, unsigned height, unsigned border)
{
    if (2 * border >= unsigned(kSize))
        border = 0;
    m_border = int(border);
    m_stride = kSize - 2 * m_border;
    m_width = int(width);
    m_height = int(height);
    // With a border of 1 the stride is 510: an image 1000 wide gets 1000 / 510 + 1 = 2 columns,
    // and one of 1020 gets 3, the last holding only border texels of the image.
    m_columns = m_width / m_stride + 1;
    m_rows = m_height / m_stride + 1;
    m_count = m_columns * m_rows;

    // A smaller grid keeps its surplus names, so allocatedCount() can exceed textureCount(). Old
    // textures are cleared because the same name may now stand for another column and row.
    const size_t existing = m_names.size();
    for (size_t i = 0; i < existing; ++i)
        m_gl.texSubImage2D(m_names[i], 0, 0, kSize, kSize, kSize, 0, 0,
                           reinterpret_cast<const uint32_t*>(m_zeros.data()));
    if (size_t(m_count) > existing) {
        m_names.resize(size_t(m_count));
        m_gl.genTextures(int(size_t(m_count) - existing), m_names.data() + existing);
        for (size_t i = existing; i < m_names.size(); ++i)
            m_gl.defineTexture(m_names[i], m_magnificationFilter, m_zeros.data());
    }
    return m_count;
}

void TpCanvasGLTextureManager::updateTextureContents(int x, int y, int w, int h, ilVQMemoryImg* image, int srcX,
                                                     int srcY)
{
    if (!image)
        return;
    const uint8_t* pixels = image->getData();
    if (!pixels)
        return;
    updateTextureContents(x, y, w, h, reinterpret_cast<const uint32_t*>(pixels), image->getWidth(),
                          image->getHeight(), srcX, srcY);
}

void TpCanvasGLTextureManager::updateTextureContents(int x, int y, int w, int h, const uint32_t* pixels,
                                                     int imageWidth, int imageHeight, int srcX, int srcY)
{
    // The caller's origin is tested before widening; the widened one may well be negative and is
    // clipped below.
    if (!pixels || x < 0 || y < 0 || w <= 0 || h <= 0 || m_count == 0)
        return;
    // Destination and source move together, so each pixel keeps its partner. With a border of 1, x
    // = 0 and srcX = 5 become -2 and 3; left is then 2, which brings them back to 0 and 5 and
    // takes 2 off the width.
    const int widen = 2 * m_border;
    x -= widen;
    y -= widen;
    srcX -= widen;
    srcY -= widen;
    w += 2 * widen;
    h += 2 * widen;
    // Clip to the grid's image and to the source, whichever is smaller.
    const int left = std::max({0, -x, -srcX});
    const int top = std::max({0, -y, -srcY});
    x += left;
    srcX += left;
    w -= left;
    y += top;
    srcY += top;
    h -= top;
    w = std::min({w, m_width - x, imageWidth - srcX});
    h = std::min({h, m_height - y, imageHeight - srcY});
    if (w <= 0 || h <= 0)
        return;

    for (int row = 0; row < m_rows; ++row) {
        // A texture's reach starts one border before its cell and is 512 long, so neighbours
        // overlap and a pixel near a cell edge goes to both. With border 1 and a clipped area of x
        // 507 to 511, column 0 takes 4 pixels at texel 508, and column 1, starting at 509, takes 3
        // at texel 0 with the source skipped 2 further.
        const int originY = row * m_stride - m_border;
        const int y0 = std::max(y, originY), y1 = std::min(y + h, originY + kSize);
        if (y1 <= y0)
            continue;
        for (int column = 0; column < m_columns; ++column) {
            const int originX = column * m_stride - m_border;
            const int x0 = std::max(x, originX), x1 = std::min(x + w, originX + kSize);
            if (x1 <= x0)
                continue;
            m_gl.texSubImage2D(textureName(column, row), x0 - originX, y0 - originY, x1 - x0, y1 - y0, imageWidth,
                               srcX + (x0 - x), srcY + (y0 - y), pixels);
        }
    }
}

void TpCanvasGLTextureManager::drawTextures(int x, int y, int w, int h, bool checker, bool oneTexelAPixel)
{
    if (x < 0 || y < 0 || w < 1 || h < 1 || m_count == 0)
        return;
    m_quads.clear();
    const int lastRow = std::min((y + h - 1) / m_stride, m_rows - 1);
    const int lastColumn = std::min((x + w - 1) / m_stride, m_columns - 1);
    const float size = float(kSize);
    for (int row = y / m_stride; row <= lastRow; ++row) {
        // Cells are one stride wide and do not overlap, unlike the textures, so no pixel is
        // blended twice. Border texels are reached only by the linear filter at a quad's edge,
        // which is what hides the seams.
        const int cellY = row * m_stride;
        const int y0 = std::max(y, cellY), y1 = std::min(y + h, cellY + m_stride);
        for (int column = x / m_stride; column <= lastColumn; ++column) {
            const int cellX = column * m_stride;
            const int x0 = std::max(x, cellX), x1 = std::min(x + w, cellX + m_stride);
            if (x1 <= x0 || y1 <= y0)
                continue;
            TpCanvasGL::Quad quad;
            quad.m_texture = textureName(column, row);
            quad.m_x0 = float(x0);
            quad.m_y0 = float(y0);
            quad.m_x1 = float(x1);
            quad.m_y1 = float(y1);
            // With border 1, x = 500 and w = 20, column 0 draws 500 to 510 from s 501/512 to
            // 511/512, and column 1 draws 510 to 520 from 1/512 to 11/512.
            quad.m_s0 = float(m_border + x0 - cellX) / size;
            quad.m_t0 = float(m_border + y0 - cellY) / size;
            quad.m_s1 = quad.m_s0 + float(x1 - x0) / size;
            quad.m_t1 = quad.m_t0 + float(y1 - y0) / size;
            m_quads.push_back(quad);
        }
    }
    m_gl.drawQuads(m_quads, checker, oneTexelAPixel);
}
