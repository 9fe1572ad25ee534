/*
 * Owns the request array and, when destroyed, hands its pages back through the image, which must
 * still exist.
 */
#include "ilLockedTile.h"

#include "ilImage.h"

ilLockedTile::ilLockedTile(ilImage* image, int count)
    : m_image(image), m_requests(new ilLockRequest[count > 0 ? count : 0]), m_count(count > 0 ? count : 0)
{
}

ilLockedTile::~ilLockedTile()
{
    if (m_image && m_count > 0)
        m_image->unlockPageSet(m_requests, m_count);
    delete[] m_requests;
}
