#include "MarchingAntDrawAlg.h"

#include "CachedSmartImage.h"
#include "PaintManager.h"
#include "SmartImageLock.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace Masking {

namespace {

// A working pixel: the sides facing out in bits 0-3 (as LineSeg), the sides
// already walked in bits 4-7.
constexpr uint32_t kSideMask = 15;
constexpr int kWalkedShift = 4;

enum Heading : int { kDown = 0, kRight = 1, kUp = 2, kLeft = 3 };

// The side walked along under each heading, and the step to the pixel ahead.
constexpr uint32_t kSideOf[4] = {LineSeg::kLeft, LineSeg::kBottom, LineSeg::kRight, LineSeg::kTop};
constexpr int kStepX[4] = {0, 1, 0, -1};
constexpr int kStepY[4] = {1, 0, -1, 0};
// Where each heading enters a pixel: its top-left, bottom-left, bottom-right
// or top-right corner.
constexpr int kEntryX[4] = {0, 0, 1, 1};
constexpr int kEntryY[4] = {0, 1, 1, 0};

Heading turnedOut(Heading h) { return Heading((h + 1) & 3); } // round a corner of the pixel
Heading turnedIn(Heading h) { return Heading((h + 3) & 3); }  // into a hollow corner

uint32_t sidesAt(CachedSmartImage& work, int x, int y)
{
    return *work.GetPixel(x, y) & kSideMask;
}

} // namespace

MarchingAntDrawAlg::~MarchingAntDrawAlg() = default;

void MarchingAntDrawAlg::computeMaskBoundaries(LineSegments* segments, qo::list<Boundary3d>& out)
{
    out.clear();
    if (!segments)
        return;
    int x = 0, y = 0, width = 0, height = 0;
    PaintCore.GetCanvasBounds(x, y, width, height, -2);
    SmartImageLock lock;
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullMaskPixel));
    image->SetBounds_(ilTile(0, 0, 0, width, height, 1), 0);
    CachedSmartImage work(image.get(), 0, 0);
    int64_t sideBits = 0;
    for (const LineSegList& list : segments->getLineSegsList()) {
        for (const LineSeg& seg : list) {
            if (seg.x < 0 || seg.y < 0 || seg.x >= width || seg.y >= height)
                continue;
            const uint32_t sides = uint32_t(seg.sides) & kSideMask;
            *work.GetPixel(seg.x, seg.y) = uint8_t(sides);
            sideBits += __builtin_popcount(sides);
        }
    }
    // Each border is walked once, one edge per side bit; far more steps mean
    // the bits do not form closed borders.
    const int64_t maxSteps = 4 * sideBits;
    for (const LineSegList& list : segments->getLineSegsList()) {
        for (const LineSeg& seg : list) {
            // A pixel may lie on several borders (a hole's and the outside's).
            for (;;) {
                const uint32_t v = *work.GetPixel(seg.x, seg.y);
                if (!(v & kSideMask & ~(v >> kWalkedShift)))
                    break;
                traceBorder(work, seg.x, seg.y, out, maxSteps);
            }
        }
    }
}

void MarchingAntDrawAlg::traceBorder(CachedSmartImage& work, int x, int y, qo::list<Boundary3d>& out,
                                     int64_t maxSteps)
{
    const uint32_t start = *work.GetPixel(x, y);
    const uint32_t free = start & kSideMask & ~(start >> kWalkedShift);
    Heading first;
    if (free & LineSeg::kLeft)
        first = kDown;
    else if (free & LineSeg::kBottom)
        first = kRight;
    else if (free & LineSeg::kRight)
        first = kUp;
    else if (free & LineSeg::kTop)
        first = kLeft;
    else
        return;

    out.push_back(Boundary3d());
    Boundary3d& outline = out.back();
    const float startX = float(x + kEntryX[first]), startY = float(y + kEntryY[first]);
    outline.addVertex(startX, startY, 0);

    int px = x, py = y;
    Heading h = first;
    int64_t n = 0;
    bool leftStart = false;
    while (n < maxSteps) {
        *work.GetPixel(px, py) |= uint8_t(kSideOf[h] << kWalkedShift);
        ++n;
        // The corner at the end of the edge just walked.
        const Heading round = turnedOut(h);
        const int cornerX = px + kEntryX[round];
        const int cornerY = py + kEntryY[round];
        int nx = px, ny = py;
        Heading next = round;
        bool turn = true;
        if (!(sidesAt(work, px, py) & kSideOf[round])) {
            nx = px + kStepX[h];
            ny = py + kStepY[h];
            if (sidesAt(work, nx, ny) & kSideOf[h]) {
                next = h;
                turn = false;
            } else {
                next = turnedIn(h);
                nx += kStepX[next];
                ny += kStepY[next];
            }
        }
        if (nx == x && ny == y && next == first) {
            // Back at the start vertex; a lone pixel's last corner is the start.
            if (turn && leftStart)
                outline.addVertex(float(cornerX), float(cornerY), float(n));
            outline.addVertex(startX, startY, float(n));
            return;
        }
        if (turn)
            outline.addVertex(float(cornerX), float(cornerY), float(n));
        leftStart = leftStart || nx != x || ny != y;
        px = nx;
        py = ny;
        h = next;
    }
}

} // namespace Masking
