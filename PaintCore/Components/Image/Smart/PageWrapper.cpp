/*
 * Presents a page's pixels to code that works on images. NextPage realises the page,
 * SetupWrapperImg chooses an image by the page's state, and pointMemoryImage aims the reused
 * memory image at the pixels. The pixels belong to the page or to the scratch buffer, so the
 * memory image has to let go of its pointer before it is dropped.
 */
#include "PageWrapper.h"

#include <cstring>

#include "PixelFill.h"
#include "SmartImgPage.h"
#include "ilConstImg.h"
#include "ilPixelRuns.h"
#include "ilSmartImageCheck.h"
#include "ilVQMemoryImg.h"

PageWrapper::PageWrapper() = default;

PageWrapper::PageWrapper(SmartImgPage& page, int mode, const ilConfig* config)
{
    // The status is not kept: a caller sees a failure as a null image().
    NextPage(page, config, mode);
}

PageWrapper::~PageWrapper()
{
    // The page's memory is the cache's: the image must not think it owns it.
    if (m_memoryImage)
        m_memoryImage->setDataPtr(nullptr);
}

ilStatus PageWrapper::NextPage(SmartImgPage& page, int mode)
{
    return NextPage(page, nullptr, mode);
}

ilStatus PageWrapper::NextPage(SmartImgPage& page, const ilConfig* config, int mode)
{
    m_page = &page;
    // Cleared before realising, so that a failure does not leave the former page's image current.
    m_current = nullptr;
    const ilStatus status = page.Realize(mode);
    if (status != ilOKAY)
        return status;
    return SetupWrapperImg(config);
}

void PageWrapper::pointMemoryImage(void* pixels, int pixelSize)
{
    // The channel count is fixed when the image is made, so only a change of pixel size needs a
    // new one.
    if (!m_memoryImage || m_memoryImage->getNumChans() != pixelSize) {
        if (m_memoryImage)
            m_memoryImage->setDataPtr(nullptr);
        m_memoryImage = new ilVQMemoryImg(pixels, ilSize(PageData::kSide, PageData::kSide, 1, pixelSize), ilUChar,
                                          ilInterleaved);
    } else if (m_memoryImage->getData() != pixels) {
        m_memoryImage->setDataPtr(pixels);
    }
    m_current = m_memoryImage.get();
    m_isMemoryImage = 1;
}

ilStatus PageWrapper::SetupWrapperImg(const ilConfig* config)
{
    PageData* data = m_page ? m_page->data() : nullptr;
    if (data && data->m_state == PageData::ValidInMem && data->m_pixels) {
        pointMemoryImage(data->m_pixels, data->m_pixelSize);
        return ilOKAY;
    }
    if (data && data->m_state == PageData::Solid) {
        const uint32_t value = data->solidPixel();
        if (!config) {
            const ilPixel pixel(ilUChar, data->m_pixelSize, &value);
            if (m_constImage)
                m_constImage->setFill(pixel);
            else
                m_constImage = new ilConstImg(pixel);
            m_current = m_constImage.get();
            m_isMemoryImage = 0;
            return ilOKAY;
        }
        // One buffer serves page after page and is made anew only when the pixel size, and with it
        // the byte size, changes.
        if (!m_scratch || m_scratchPixelSize != data->m_pixelSize) {
            m_scratch.reset(new uint8_t[data->byteSize()]);
            m_scratchPixelSize = data->m_pixelSize;
        }
        if (data->isBig())
            Set64K(reinterpret_cast<unsigned*>(m_scratch.get()), value);
        else
            Set16K(m_scratch.get(), static_cast<unsigned char>(value));
        pointMemoryImage(m_scratch.get(), data->m_pixelSize);
        return ilOKAY;
    }
    ilSmartImageCheck::fail();
    return ilNOT_ALLOWED;
}
