#pragma once

#include <cstdint>
#include <memory>

#include "ilStatus.h"
#include "qoReference.h"

class SmartImgPage;
class ilConstImg;
class ilImage;
class ilVQMemoryImg;
struct ilConfig;

// One page presented as an image, so that the tile operations of the image
// library can read and write it: a flat memory image of 128 x 128 pixels over
// the page's memory, or a constant image of a solid page's value.  The memory
// image is made once and pointed at each page in turn.
class PageWrapper {
public:
    PageWrapper();
    // Realises page for the mode (SmartImgPage::Mode) and sets up.
    PageWrapper(SmartImgPage& page, int mode, const ilConfig* config);
    ~PageWrapper();
    PageWrapper(const PageWrapper&) = delete;
    PageWrapper& operator=(const PageWrapper&) = delete;

    // Moves to page, realised for the mode.  A failed realisation is returned and
    // leaves no image current.
    ilStatus NextPage(SmartImgPage& page, int mode);
    // The same, set up for reads through config: a solid page is then
    // presented as memory holding its value.
    ilStatus NextPage(SmartImgPage& page, const ilConfig* config, int mode);
    // Presents the current page: memory for a page in memory (and for a solid
    // page read through a config), the constant image for a solid page.
    // ilNOT_ALLOWED for a page in any other state.
    ilStatus SetupWrapperImg(const ilConfig* config);

    // The image tile operations use; null when none is set up.
    ilImage* image() const { return m_current; }
    bool isMemoryImage() const { return m_isMemoryImage != 0; }

private:
    void pointMemoryImage(void* pixels, int pixelSize);

    SmartImgPage* m_page = nullptr;
    ilImage* m_current = nullptr;
    int32_t m_isMemoryImage = 0;
    qo::Reference<ilVQMemoryImg> m_memoryImage;
    qo::Reference<ilConstImg> m_constImage;
    std::unique_ptr<uint8_t[]> m_scratch; // a solid page's value as memory, made once
    int m_scratchPixelSize = 0;
};
