/*
 * Finds the slot of a page within one square of the page table and trims stored pages to a box.
 * FindOrigin gives the square that holds a point, and FindPage then indexes the slot array.
 * PrunePages goes from slot number back to page origin, so the two have to keep the same index
 * formula.
 */
#include "PageCluster.h"

#include "PageWrapper.h"
#include "SmartImage.h"
#include "ilImage.h"
#include "ilSmartImageCheck.h"

namespace {

// The remainder takes the sign of v, so a negative one needs a further step down: -1 with step
// 2048 gives -1 + 1 - 2048 = -2048, not 0.
int floorTo(int v, int step)
{
    const int r = v % step;
    return r < 0 ? v - r - step : v - r;
}

} // namespace

void PageCluster::FindOrigin(int x, int y, int& ox, int& oy)
{
    ox = floorTo(x, kSide);
    oy = floorTo(y, kSide);
}

bool PageCluster::contains(int x, int y) const
{
    return x >= m_x && x < m_x + kSide && y >= m_y && y < m_y + kSide;
}

SmartImgPage* PageCluster::FindPage(int x, int y)
{
    if (!ilSmartImageCheck::verify(contains(x, y)))
        return nullptr;
    return &m_slots[((x - m_x) / 128) * kSlotsPerSide + (y - m_y) / 128];
}

void PageCluster::UnRefAll(int tag)
{
    for (SmartImgPage& slot : m_slots)
        slot.UnRef(tag);
}

void PageCluster::PrunePages(int x, int y, int width, int height, SmartImage* table)
{
    const ilTile box(x, y, 0, width, height, 1);
    const bool seeded = table->GetSeed() != nullptr;
    const uint32_t fill = table->fillValue();
    const uint8_t fillByte = static_cast<uint8_t>(fill);
    const void* fillValue = table->pixelSize() == 4 ? static_cast<const void*>(&fill) : &fillByte;
    PageWrapper wrapper;
    for (int k = 0; k < kSlots; ++k) {
        SmartImgPage& slot = m_slots[k];
        if (!slot.data())
            continue;
        // Slot 35 is column 35 / 16 = 2 and row 35 % 16 = 3, so its page starts at (m_x + 256, m_y
        // + 384).
        const int px = m_x + (k / kSlotsPerSide) * 128;
        const int py = m_y + (k % kSlotsPerSide) * 128;
        const ilTile page(px, py, 0, 128, 128, 1);
        if (box.contains(page))
            continue;
        const ilTile overlap(page, box);
        if (overlap.isEmpty() && !seeded) {
            slot.UnRef(kReleasePruned);
            continue;
        }
        // A seeded table keeps every page (an empty slot would show the seed
        // again): the part outside the box takes the fill.
        slot.WriteLock(0, 0);
        if (overlap.isEmpty()) {
            if (slot.Realize(SmartImgPage::kOverwriteSolid) == ilOKAY)
                slot.FillPage(fill);
        } else if (wrapper.NextPage(slot, SmartImgPage::kModify) == ilOKAY) {
            // In page coordinates: for the page at (128, 0) and a box covering x 0 to 199, columns
            // 0 to 71 are spared.
            const ilTile keep(overlap.x - px, overlap.y - py, 0, overlap.nx, overlap.ny, 1);
            wrapper.image()->fillTile3D(0, 0, 0, 128, 128, 1, fillValue, nullptr, &keep);
        }
        slot.UnLock();
    }
}
