#pragma once

#include <cstdint>

#include "SmartImgPage.h"

class SmartImage;

// The page slots of one 2048 x 2048 square of a page table, in a doubly linked
// list of further clusters.  The slot of page origin (x, y) is
// ((x - origin x) / 128) * 16 + (y - origin y) / 128: the 16 slots of a page
// column are adjacent.
class PageCluster {
public:
    static constexpr int kSide = 2048;
    static constexpr int kSlotsPerSide = kSide / 128;
    static constexpr int kSlots = kSlotsPerSide * kSlotsPerSide;

    PageCluster(int x, int y) : m_x(x), m_y(y) {}
    PageCluster(const PageCluster&) = delete;
    PageCluster& operator=(const PageCluster&) = delete;

    // The slot of a page origin inside the square (a failed check, and null,
    // outside it).
    SmartImgPage* FindPage(int x, int y);
    bool contains(int x, int y) const;
    // The cluster origin that holds (x, y): each coordinate rounded down to a
    // multiple of 2048.
    static void FindOrigin(int x, int y, int& ox, int& oy);
    // Every stored page not wholly inside the box: one that meets it (or any
    // page of a table with a seed) keeps its pixels inside and takes the fill
    // outside; the others are released.
    void PrunePages(int x, int y, int width, int height, SmartImage* table);
    // Releases every slot.
    void UnRefAll(int tag);
    bool isEmpty() const;

    int32_t m_x, m_y;
    PageCluster* m_next = nullptr;
    PageCluster* m_prev = nullptr;
    SmartImgPage m_slots[kSlots];
};
