#pragma once

#include <memory>

#include "SmartImage.h"

// The pages that cover a box, listed and locked at once (write-locked and
// created when writing, read-locked otherwise) and handed out one by one.  A
// page is unlocked when the next one is asked for, and whatever is still
// locked when the iterator goes.
class PageIterator {
public:
    // An empty box makes an empty iterator.
    PageIterator(SmartImage* table, int x, int y, int width, int height, int write, int sort);
    ~PageIterator();
    PageIterator(const PageIterator&) = delete;
    PageIterator& operator=(const PageIterator&) = delete;

    // The next page and its origin; null (and (0, 0)) once the list is done,
    // also when asked again.
    SmartImgPage* GetNext(int& x, int& y);
    int count() const { return m_count; }

private:
    void unlock(PageListItem& item);

    std::unique_ptr<PageListItem[]> m_items;
    int m_count = 0;
    int m_next = 0;
    int m_write;
};
