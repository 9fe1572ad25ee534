/*
 * Resizes, splits and moves a wave front while keeping its pixels contiguous. Changes at the left
 * end shift the origin, since pixel 0 defines it; changes at the right end touch only the width.
 */
#include "FloodFillWave.h"

FloodFillWave::FloodFillWave(int dirX, int dirY, int x, int y) : m_originX(x), m_originY(y), m_dirX(dirX), m_dirY(dirY)
{
}

FloodFillWave::~FloodFillWave() = default;

void FloodFillWave::shrinkLeftSide()
{
    m_originX += m_dirY;
    m_originY -= m_dirX;
    --m_width;
}

void FloodFillWave::shrinkRightSide()
{
    --m_width;
}

void FloodFillWave::growLeftSide()
{
    m_originX -= m_dirY;
    m_originY += m_dirX;
    ++m_width;
}

void FloodFillWave::growRightSide()
{
    ++m_width;
}

std::unique_ptr<FloodFillWave> FloodFillWave::splitAt(int i)
{
    // Pixel i itself is dropped: width 5 split at 2 leaves pixels 0 and 1 here and gives 3 and 4
    // to the new front.
    std::unique_ptr<FloodFillWave> rest(
        new FloodFillWave(m_dirX, m_dirY, m_originX + (i + 1) * m_dirY, m_originY - (i + 1) * m_dirX));
    rest->m_width = m_width - i - 1;
    rest->m_rightChild = std::move(m_rightChild);
    m_width = i;
    return rest;
}

void FloodFillWave::advance()
{
    // Both side fronts are extended before the origin moves, because getPixelInFrontOf still has
    // to name the pixels about to be stepped on.
    if (m_leftChild) {
        m_leftChild->growRightSide();
    } else {
        int x = 0, y = 0;
        getPixelInFrontOf(0, x, y);
        m_leftChild.reset(new FloodFillWave(-m_dirY, m_dirX, x, y));
    }
    if (m_rightChild) {
        m_rightChild->growLeftSide();
    } else {
        int x = 0, y = 0;
        getPixelInFrontOf(m_width - 1, x, y);
        m_rightChild.reset(new FloodFillWave(m_dirY, -m_dirX, x, y));
    }
    m_originX += m_dirX;
    m_originY += m_dirY;
}
