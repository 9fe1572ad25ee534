#pragma once

#include <memory>

// One straight wave front of the page-wise flood fill: a row or column of
// already filled pixels, page-relative, that moves one pixel at a time in its
// direction.  Pixel i (0 <= i < width) lies at origin + i (dirY, -dirX); the
// pixel in front of it is that plus (dirX, dirY).  A front carries two side
// fronts along its ends (leftChild beside pixel 0, rightChild beside the last
// pixel), which trail its path and sweep outward, round corners, once they
// are handed on.
class FloodFillWave {
public:
    FloodFillWave(int dirX, int dirY, int x, int y);
    virtual ~FloodFillWave();
    FloodFillWave(const FloodFillWave&) = delete;
    FloodFillWave& operator=(const FloodFillWave&) = delete;

    void getPixelInFrontOf(int i, int& x, int& y) const
    {
        x = m_originX + m_dirX + i * m_dirY;
        y = m_originY + m_dirY - i * m_dirX;
    }
    void getPixelInFrontAndLeftOf(int i, int& x, int& y) const { getPixelInFrontOf(i - 1, x, y); }
    void getPixelInFrontAndRightOf(int i, int& x, int& y) const { getPixelInFrontOf(i + 1, x, y); }
    bool isLeftEnd(int i) const { return i == 0; }
    bool isRightEnd(int i) const { return i == m_width - 1; }

    // Drops pixel 0 / the last pixel.
    void shrinkLeftSide();
    void shrinkRightSide();
    // Adds a pixel before pixel 0 / after the last.
    void growLeftSide();
    void growRightSide();
    // A new front of pixels i + 1 .. width - 1 with this front's right child;
    // this front keeps pixels 0 .. i - 1 and no right child.
    std::unique_ptr<FloodFillWave> splitAt(int i);
    // One step on: the side fronts grow along (or are started beside) the
    // path, then the front moves.
    void advance();

    FloodFillWave* leftChild() const { return m_leftChild.get(); }
    FloodFillWave* rightChild() const { return m_rightChild.get(); }
    // The side fronts handed over to the caller.
    std::unique_ptr<FloodFillWave> takeLeftChild() { return std::move(m_leftChild); }
    std::unique_ptr<FloodFillWave> takeRightChild() { return std::move(m_rightChild); }
    int width() const { return m_width; }
    int originX() const { return m_originX; }
    int originY() const { return m_originY; }
    int dirX() const { return m_dirX; }
    int dirY() const { return m_dirY; }

private:
    int m_originX, m_originY;
    int m_width = 1;
    int m_dirX, m_dirY;
    std::unique_ptr<FloodFillWave> m_leftChild;
    std::unique_ptr<FloodFillWave> m_rightChild;
};
