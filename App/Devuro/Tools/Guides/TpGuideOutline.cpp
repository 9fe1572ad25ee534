#include "TpGuideOutline.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "HDImageUtil.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PntHost.h"
#include "StrokeParameters.h"
#include "Symmetry.h"
#include "TpBrush.h"
#include "ViewerParms.h"
#include "ilImage.h"
#include "ilPageTileManager.h"
#include "ilTile.h"
#include "ilVQMemoryImg.h"

struct TpGuideEngineState::Saved
{
    int stack = -1;
    bool displayUpdate = true;
    bool undoSuspended = false;
    BrushParameters brush;
    StrokeParameters stroke;
    bool blur = false, sharpen = false;
    bool x = false, y = false, radial = false;
};

TpGuideEngineState::TpGuideEngineState() : m_saved(new Saved)
{
    Saved& s = *m_saved;
    s.stack = PaintCore.GetCurrentLayerStack();
    if (s.stack >= 0)
        s.displayUpdate = PaintCore.GetDisplayUpdate(s.stack);
    s.undoSuspended = PaintCore.SuspendUndo(true);
    s.brush = PaintCore.GetBrushParameters();
    s.stroke = PaintCore.GetStrokeParameters();
    s.blur = PaintCore.IsBlurBrush();
    s.sharpen = PaintCore.IsSharpenBrush();
    if (s.blur)
        PaintCore.SetBlurBrush(false, false);
    if (s.sharpen)
        PaintCore.SetSharpenBrush(false, false);
    if (Symmetry* symmetry = PaintCore.GetSymmetry()) {
        s.x = symmetry->getXSymmetry();
        s.y = symmetry->getYSymmetry();
        s.radial = symmetry->getRadialSymmetry();
        symmetry->setXSymmetry(false);
        symmetry->setYSymmetry(false);
        symmetry->setRadialSymmetry(false);
    }
}

TpGuideEngineState::~TpGuideEngineState()
{
    const Saved& s = *m_saved;
    if (s.stack >= 0)
        PaintCore.SetCurrentLayerStack(s.stack);
    PaintCore.SetStrokeParameters(s.stroke);
    PaintCore.SetBrushParameters(s.brush, false);
    if (s.blur)
        PaintCore.SetBlurBrush(true, false);
    if (s.sharpen)
        PaintCore.SetSharpenBrush(true, false);
    PaintCore.SuspendUndo(s.undoSuspended);
    if (s.stack >= 0)
        PaintCore.SetDisplayUpdate(s.stack, s.displayUpdate, true);
    if (Symmetry* symmetry = PaintCore.GetSymmetry()) {
        symmetry->setXSymmetry(s.x);
        symmetry->setYSymmetry(s.y);
        symmetry->setRadialSymmetry(s.radial);
    }
    delete m_saved;
}

namespace TpGuideOutline {

namespace {

void pass(const Points& points, const Point* closing, float radius, float flow, float squish, float angle)
{
    PaintCore.BeginOperation();
    PaintCore.BeginBrushStroke();
    const auto add = [&](const Point& p) {
        if (PaintCore.isValidPoint(p.x, p.y))
            PaintCore.AddStrokePoint(p.x, p.y, radius, flow, squish, angle, true, false, 1.0f);
    };
    for (const Point& p : points)
        add(p);
    if (closing)
        add(*closing);
    PaintCore.EndBrushStroke();
    PaintCore.EndOperation(true);
}

} // namespace

int resolutionFactor()
{
    return int(HDImageUtil::currentRazereVivaMode()) + 1;
}

qo::Reference<ilVQMemoryImg> newPicture(int width, int height)
{
    // A new image's pixels start cleared.
    qo::Reference<ilVQMemoryImg> image(
        new ilVQMemoryImg(ilSize(std::max(width, 1), std::max(height, 1), 1, 4), ilUChar, ilInterleaved));
    image->getData();
    return image;
}

qo::Reference<ilVQMemoryImg> transformed(ilVQMemoryImg* source, float sx, float sy, float degrees)
{
    if (!source || !source->getData() || source->getNumChans() != 4 || !(sx > 0) || !(sy > 0))
        return nullptr;
    const int w = source->getWidth(), h = source->getHeight();
    source->SetScaleAndRotation(sx, sy, degrees, float(w) * 0.5f, float(h) * 0.5f);
    int tw = 0, th = 0, ox = 0, oy = 0;
    source->getTargetSizeAndOffset(0, 0, w, h, tw, th, ox, oy);
    qo::Reference<ilVQMemoryImg> image;
    if (tw > 0 && th > 0 && PaintCore.isValidSize(tw, th)) {
        image = newPicture(tw, th);
        if (!image->getData() || source->getScaleTile(0, 0, float(w), float(h), image->getData(), tw, th) != ilOKAY)
            image = nullptr;
    }
    source->SetScaleAndRotation(1, 1, 0, 0, 0);
    return image;
}

void paintBehind(ilVQMemoryImg* image, ilVQMemoryImg* picture, int x, int y)
{
    const int w = image->getWidth(), h = image->getHeight();
    const int pw = picture->getWidth(), ph = picture->getHeight();
    auto* dst = static_cast<unsigned char*>(image->getData());
    const auto* src = static_cast<const unsigned char*>(picture->getData());
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(w, x + pw), y1 = std::min(h, y + ph);
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col) {
            unsigned char* d = dst + (size_t(row) * size_t(w) + size_t(col)) * 4;
            const unsigned char* s = src + (size_t(row - y) * size_t(pw) + size_t(col - x)) * 4;
            const int left = 255 - d[3];
            for (int c = 0; c < 4; ++c)
                d[c] = (unsigned char)(d[c] + (s[c] * left + 127) / 255);
        }
}

namespace {

// The stack the strokes are painted on, kept from one drawing to the next:
// making one and clearing a canvas-sized picture for it cost more than the
// strokes of a guide's outline.  Its only layer holds the strokes, and its
// composites stay suspended: a layer over a transparent background is its
// own composite, so the picture is copied from the layer where the strokes
// went.  A larger stack paints the same pixels inside a picture's box (the
// strokes take the same positions, and what passes the box's edges is not
// copied), so one stack serves every smaller picture; a larger picture makes
// it anew, larger than both.
struct Scratch
{
    int stack = -1;
    LayerStack* object = nullptr;
    // Held, so that no other layer can take its address: the stack is ours
    // while its layer's image is this one.
    qo::Reference<ilImage> layer;
    qo::Reference<ilVQMemoryImg> plane;

    bool alive() const
    {
        return stack >= 0 && object && PaintCore.GetLayerStack(stack) == object &&
               PaintCore.GetCurrentLayerImage(stack) == layer.get();
    }

    bool holds(int width, int height) const
    {
        return alive() && plane->getWidth() >= width && plane->getHeight() >= height;
    }

    bool make(int width, int height)
    {
        // At first as large as the display, as the outlines mostly fit in
        // it, and then in steps of kGrowth, so that an outline growing a
        // little at each step of a drag (a turn) seldom makes it again.
        constexpr int kGrowth = 512;
        const auto grown = [](int side, int before) {
            return side <= before ? before : side + (kGrowth - side % kGrowth) % kGrowth;
        };
        const bool had = alive();
        int displayWidth = 0, displayHeight = 0;
        PntHost::GetDisplaySize(displayWidth, displayHeight);
        const int w = grown(std::max(width, displayWidth), had ? plane->getWidth() : 0);
        const int h = grown(std::max(height, displayHeight), had ? plane->getHeight() : 0);
        if (had)
            PaintCore.DeleteLayerStack(stack);
        *this = Scratch();
        if (PaintCore.isValidSize(w, h)) {
            width = w;
            height = h;
        } else if (!PaintCore.isValidSize(width, height)) {
            return false;
        }
        qo::Reference<ilVQMemoryImg> picture = newPicture(width, height);
        ViewerParms parms;
        parms.m_canvasImage = picture;
        parms.m_viewWidth = width;
        parms.m_viewHeight = height;
        const int made = PaintCore.AddLayerStack(parms);
        if (made < 0)
            return false;
        PaintCore.AddLayer(nullptr, nullptr, false, true, true, -2, false, 0, 0, -2, true, false, true, nullptr, true);
        PaintCore.SetCurrentLayerStack(made);
        PaintCore.SetDisplayUpdate(made, false, true);
        PaintCore.SetBackgroundColor(PaintColor(0, 0, 0, 0), true, -2, false);
        PaintCore.SuspendLayerStackComposites(-2);
        stack = made;
        object = PaintCore.GetLayerStack(made);
        layer = PaintCore.GetCurrentLayerImage(made);
        plane = picture;
        return object && layer;
    }
};

Scratch& scratch()
{
    // Never destroyed: at exit the engine may be gone before it.
    static Scratch* kept = new Scratch;
    return *kept;
}

// The layer's pixels where the strokes went, into picture cleared first:
// all of it, or with painted only the boxes it lists, which then list where
// the strokes went.
void copyStrokes(ilVQMemoryImg* picture, Scratch& from, std::vector<ilTile>* painted)
{
    const int w = picture->getWidth(), h = picture->getHeight();
    unsigned char* data = picture->getData();
    const ilTile whole(0, 0, 0, w, h, 1);
    if (!painted) {
        std::fill_n(data, size_t(w) * size_t(h) * 4, 0);
    } else {
        for (const ilTile& tile : *painted) {
            const ilTile box = ilTileIntersection(tile, whole);
            if (box.nx > 0 && box.ny > 0)
                for (int row = box.y; row < box.y + box.ny; ++row)
                    std::fill_n(data + (size_t(row) * size_t(w) + size_t(box.x)) * 4, size_t(box.nx) * 4, 0);
        }
        painted->clear();
    }
    int lx = 0, ly = 0;
    if (Layer* layer = from.object->GetCurrentLayerObject())
        layer->GetOffset(lx, ly);
    ilPageTileManager damage = from.object->GetUpdateRegions();
    damage.forceSyncPagsAndTiles();
    for (const ilTile& tile : damage.getTiles()) {
        const ilTile box = ilTileIntersection(tile, whole);
        if (box.nx <= 0 || box.ny <= 0)
            continue;
        from.layer->getSubTile3D(box.x - lx, box.y - ly, 0, box.nx, box.ny, 1, data, -lx, -ly, 0, w, h, 1, nullptr);
        if (painted)
            painted->push_back(box);
    }
}

} // namespace

bool drawOnPicture(ilVQMemoryImg* picture, const std::function<void()>& strokes, bool keepProxy,
                   std::vector<ilTile>* painted)
{
    if (!picture)
        return false;
    if (!keepProxy && PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
    TpGuideEngineState state;
    Scratch& s = scratch();
    const int w = picture->getWidth(), h = picture->getHeight();
    if (!s.holds(w, h) && !s.make(w, h))
        return false;
    PaintCore.SetCurrentLayerStack(s.stack);
    s.object->EndUpdate();
    PaintCore.ClearCurrentLayerImage(-2);
    strokes();
    copyStrokes(picture, s, painted);
    s.object->EndUpdate();
    return true;
}

void reserveForTurns(int width, int height)
{
    // A picture turned about its centre stays within the square on its
    // diagonal; two pixels more cover the rounding of the guides' sizes.
    const int side = int(std::ceil(std::hypot(double(width), double(height)))) + 2;
    if (scratch().holds(side, side) || !PaintCore.isValidSize(side, side))
        return;
    if (PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
    TpGuideEngineState state;
    scratch().make(side, side);
}

bool drawPoints(ilVQMemoryImg* picture, const Points& points, const Points& points2, bool closed, bool smooth,
                bool fullFlow, const Points* dots, std::vector<ilTile>* painted)
{
    return drawOnPicture(picture, [&] {
        const BrushPreset& pen = BrushPreset::s_PEN_SMALL();
        BrushParameters brush;
        StrokeParameters stroke;
        TpBrush::GetParmsFromPreset(pen, true, brush, stroke);
        brush.color = PaintColor(1, 1, 1, 1);
        stroke.interpolationType = smooth ? StrokeParameters::eInterpolateGuide : StrokeParameters::eInterpolateStraight;
        stroke.spacingBias = 1.5f;
        PaintCore.SetBrushParameters(brush, false);
        PaintCore.SetStrokeParameters(stroke);
        const float radius = pen.getRadius().maximum * float(resolutionFactor());
        const float flow = fullFlow ? pen.getFlow().maximum : pen.getFlow().minimum;
        const float squish = pen.getSquish(), angle = pen.getAngle();
        const Point* closing = closed && !points.empty() ? &points.front() : nullptr;

        pass(points, closing, radius, flow, squish, angle);
        brush.color = PaintColor(0, 0, 0, 1);
        stroke.spacingBias = 6.5f;
        PaintCore.SetBrushParameters(brush, false);
        PaintCore.SetStrokeParameters(stroke);
        pass(points2, closing, radius, flow, squish, angle);
        for (const Point& at : dots ? *dots : Points()) {
            // A dot is a stroke of two points a tenth of a pixel apart.
            const Points dot{at, Point(at.x + 0.1f, at.y + 0.1f)};
            for (const auto& [colour, size] : {std::make_pair(PaintColor(1, 1, 1, 1), 4.0f),
                                               std::make_pair(PaintColor(0, 0, 0, 1), 3.0f)}) {
                brush.color = colour;
                PaintCore.SetBrushParameters(brush, false);
                pass(dot, nullptr, size, 1.0f, squish, angle);
            }
        }
    }, false, painted);
}

} // namespace TpGuideOutline
