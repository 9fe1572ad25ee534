/*
 * Takes every page lock of a box up front through GetPageList and gives the locks back one by one
 * as GetNext advances, so a page may be used only until the next call.
 */
#include "PageIterator.h"

#include "SmartImageLock.h"

PageIterator::PageIterator(SmartImage* table, int x, int y, int width, int height, int write, int sort)
    : m_write(write)
{
    if (width <= 0 || height <= 0)
        return;
    // Clipped first, so that the array is sized for the pages GetPageList can really list.
    const Rectangle_ rect = SmartImage::WithinLimits(Rectangle_{x, y, width, height});
    m_items.reset(new PageListItem[size_t(SmartImage::GetPageListSize(rect)) + 1]);
    table->GetPageList(rect, m_items.get(), m_count, write, sort);
}

PageIterator::~PageIterator()
{
    SmartImageLock lock;
    for (int k = 0; k < m_count; ++k)
        unlock(m_items[k]);
}

void PageIterator::unlock(PageListItem& item)
{
    if (!item.locked || !item.page)
        return;
    if (m_write)
        item.page->UnLock();
    else
        item.page->UnReadLock();
    // Cleared so that the destructor passes over pages that GetNext has unlocked.
    item.locked = 0;
}

SmartImgPage* PageIterator::GetNext(int& x, int& y)
{
    x = y = 0;
    if (!m_items)
        return nullptr;
    if (m_next > 0)
        unlock(m_items[m_next - 1]);
    if (m_next >= m_count)
        return nullptr;
    PageListItem& item = m_items[m_next++];
    x = item.x;
    y = item.y;
    return item.page;
}
