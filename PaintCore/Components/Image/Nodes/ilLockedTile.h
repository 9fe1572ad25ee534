#pragma once

#include <cstdint>

class ilImage;
class ilPage;

// One page asked of an image's lockPageSet: the requested origin and channel in,
// the status and the granted page (null when none) out.
struct ilLockRequest {
    int32_t x = 0, y = 0, z = 0, c = 0;
    int32_t status = 0;
    ilPage* page = nullptr;
};

// The pages of a box locked together by ilImage::lockTile3D.  Deleting it gives
// every page back to the image.
class ilLockedTile {
public:
    ilLockedTile(ilImage* image, int count);
    ~ilLockedTile();
    ilLockedTile(const ilLockedTile&) = delete;
    ilLockedTile& operator=(const ilLockedTile&) = delete;

    ilImage* m_image;
    ilLockRequest* m_requests;
    int32_t m_count;
    int32_t m_status = 0;
};
