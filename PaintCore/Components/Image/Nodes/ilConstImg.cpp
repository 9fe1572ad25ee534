/*
 * Serves reads and copies of an image that has one value at every position. Reads go through
 * getSubTile3D, which writes plain 8-bit layouts row by row and leaves every other layout to
 * ilConverter; copies towards another image become a fill of that image. Writes are refused. The
 * type and channel count follow the fill pixel and are taken over in reset, which is why a read
 * calls resetCheck before it looks at them.
 */
#include "ilConstImg.h"

#include <algorithm>
#include <cstring>

#include "ilConverter.h"

namespace {

ilConstImg* makeNullImg()
{
    ilConstImg* image = new ilConstImg(NullPixel);
    image->ref(); // the process's own count: never released
    return image;
}

} // namespace

ilConstImg* const NullImg = makeNullImg();

ilConstImg::ilConstImg() : ilConstImg(ilPixel(ilUChar, 1))
{
}

// The base constructor has already allowed ilAttrFill, without which setFill would refuse the
// value.
ilConstImg::ilConstImg(const ilPixel& value)
{
    m_classTag = 6;
    m_order = ilInterleaved;
    m_coordSpace = ilLowerLeft;
    m_colorModel = ilModelRaster;
    m_allowed |= ilAttrWidth | ilAttrHeight | ilAttrChans | ilAttrDepth | ilAttrCoordSpace | ilAttrColorModel;
    setFill(value);
}

const char* ilConstImg::getDefaultDescription() const
{
    return "Constant";
}

const ilClassList* ilConstImg::getClassId() const
{
    return &classList;
}

// The order matters: the colour model, limits and page size are all derived from the type and
// channel count taken from the fill. checkColorModel may still change the channel count, so the
// base reset, which can convert the fill to it, runs last.
void ilConstImg::reset()
{
    if (m_pending & ilAttrFill) {
        m_size.c = m_fill.getNumChans();
        m_type = m_fill.getType();
    }
    initColorModel(0);
    initMinMax(0);
    initPageSize(128, 128, 1, 0);
    checkColorModel();
    ilImage::reset();
}

bool ilConstImg::fillsDirectly(const ilConfig* config, int bnz) const
{
    // A value with fewer channels than the image is widened by the general path.
    if (m_type != ilUChar || (m_size.c != 1 && m_size.c != 4) || m_fill.getNumChans() != m_size.c || bnz != 1)
        return false;
    if (!config)
        return true;
    // A channel list or offset rearranges channels: only the general path knows it.
    const int chans = config->nchans > 0 ? config->nchans : m_size.c;
    // The row filler copies the fill's bytes as they are, so type, order and channel count must
    // all match the image.
    return config->type == m_type && config->order == m_order && chans == m_size.c && !config->chanList &&
           config->chanOffset == 0;
}

void ilConstImg::fillRows(uint8_t* data, int x, int y, int nx, int ny, int bx, int by, int bnx, int bny) const
{
    // Intersects the request with the buffer in buffer coordinates. With x = 5, nx = 4, bx = 3 and
    // bnx = 10, columns 2 to 5 are written.
    const int x0 = std::max(x - bx, 0);
    const int x1 = std::min(x - bx + nx, bnx);
    const int y0 = std::max(y - by, 0);
    const int y1 = std::min(y - by + ny, bny);
    if (x0 >= x1 || y0 >= y1)
        return;
    const uint8_t* value = m_fill.getData();
    const size_t pixelBytes = size_t(m_size.c);
    const size_t count = size_t(x1 - x0);
    uint32_t word = 0;
    std::memcpy(&word, value, pixelBytes);
    for (int row = y0; row < y1; ++row) {
        uint8_t* start = data + (size_t(row) * size_t(bnx) + size_t(x0)) * pixelBytes;
        // One byte per pixel, or four zero bytes, means that every byte of the run is the same, so
        // memset can write it.
        if (pixelBytes == 1 || word == 0) {
            std::memset(start, value[0], count * pixelBytes);
        } else {
            uint32_t* pixels = reinterpret_cast<uint32_t*>(start);
            for (size_t k = 0; k < count; ++k)
                std::memcpy(pixels + k, &word, sizeof word);
        }
    }
}

ilStatus ilConstImg::getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by, int bz,
                                  int bnx, int bny, int bnz, const ilConfig* config)
{
    const ilStatus status = resetCheck();
    if (status != ilOKAY || !data)
        return status;

    if (fillsDirectly(config, bnz)) {
        fillRows(static_cast<uint8_t*>(data), x, y, nx, ny, bx, by, bnx, bny);
        return ilOKAY;
    }

    ilPixel value = m_fill;
    if (config && config->type != ilNoType && config->type != m_fill.getType())
        value.convert(m_fill, config->type, m_fill.getNumChans());

    const ilType type = config && config->type != ilNoType ? config->type : m_type;
    const ilOrder order = config && config->order != ilNoOrder ? config->order : m_order;
    const int chans = config && config->nchans > 0 ? config->nchans : m_size.c;
    // The converter describes the caller's whole buffer; the clip box limits writing to the
    // requested part, and the strides are recomputed once it is set. The assignment further down
    // does the transfer.
    ilConverter destination(data, type, order, chans, config ? config->chanList : nullptr, bnx, bny, bnz, bx, by, bz,
                            config ? config->chanOffset : 0);
    const ilTile request(x, y, z, nx, ny, nz);
    if (!request.isEmpty()) {
        destination.clipBox = request;
        destination.clip = 1;
        destination.resetStrides();
    }
    const ilConverter source(value, nullptr, nullptr, 0);
    destination = source;
    return ilOKAY;
}

ilStatus ilConstImg::setSubTile3D(int, int, int, int, int, int, const void*, int, int, int, int, int, int,
                                  const ilConfig*)
{
    return ilNOT_ALLOWED;
}

ilStatus ilConstImg::copyTileCfg(int, int, int, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                                 const ilConfig* config, int fromOther)
{
    if (fromOther)
        return ilNOT_ALLOWED;
    const ilStatus status = copyTargetStatus(other);
    if (status != ilOKAY)
        return status;
    // The source position is ignored, since the value is the same everywhere. A caller's layout
    // keeps its channel choice, but type and order must describe the fill bytes that are passed
    // on.
    ilConfig layout(m_type, m_order, m_size.c, nullptr, 0, ilSpaceOfImage, m_colorModel);
    if (config) {
        layout = *config;
        layout.type = m_type;
        layout.order = m_order;
        layout.coordSpace = m_coordSpace;
    }
    return other->fillTile3D(ox, oy, oz, nx, ny, nz, m_fill.getData(), &layout, nullptr);
}
