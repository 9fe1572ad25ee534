/*
 * Puts test functions into the paint core's callback table for the life of a host object, and
 * builds the curves and solid textures the tests feed through it. The callbacks are static, so
 * those that count or can be switched reach their host through sm_active. Hosts may nest but must
 * end in reverse order, because each one puts back the table and the active pointer it found. The
 * curve readers take control points for vertices, which holds for the degree-1 splines built here.
 */
#include "ShapeHost.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "ImageGntrController.h"
#include "PaintManager.h"
#include "ShapeFillRenderer.h"
#include "agGeometry.h"
#include "ilVQMemoryImg.h"

ShapeHost* ShapeHost::sm_active = nullptr;

namespace {

// The control points of a spline, which for the test curves (degree 1) are
// the polyline's vertices.
ShapeHost::Points vertices(const ag_spline* bs)
{
    ShapeHost::Points points;
    for (ag_cnode* node = bs ? bs->node0 : nullptr; node; node = node->next) {
        points.emplace_back(node->Pw[0], node->Pw[1]);
        if (node == bs->noden)
            break;
    }
    return points;
}

std::unique_ptr<ImageGenerator> makeGenerator(const char* typeName)
{
    if (std::strcmp(typeName, SolidTexture::kTypeName) != 0)
        return nullptr;
    return std::unique_ptr<ImageGenerator>(new SolidTexture);
}

ag_spline* splineThrough(const ShapeHost::Points& points)
{
    std::vector<double> coordinates;
    for (const auto& p : points) {
        coordinates.push_back(p.first);
        coordinates.push_back(p.second);
    }
    // At degree 1, n points make n - 1 spans, so the four corners of a rectangle give three.
    return ag_bs_array(1, int(points.size()) - 1, nullptr, 0, coordinates.data(), 2, 0, nullptr);
}

} // namespace

ShapeHost::ShapeHost() : m_previous(sm_active), m_previousTable(PaintCore.HostCallBacks())
{
    ag_init();
    sm_active = this;
    // Starting from a copy of the table in force keeps the slots not set below working as before.
    PntCallBackTable table = m_previousTable;
    table.m_agCurveCopy = &copyCurve;
    table.m_agDelete = &deleteObject;
    table.m_agBox = &box;
    table.m_agCurveLines = &curveLines;
    table.m_agStrokeSpan = &strokeSpan;
    table.m_customizeImageGenerator = &customizeImageGenerator;
    table.m_cellDebug = &cellDebug;
    PntCallBackInitialize(table);
}

ShapeHost::~ShapeHost()
{
    PntCallBackInitialize(m_previousTable);
    sm_active = m_previous;
}

ShapeHost& ShapeHost::active()
{
    return *sm_active;
}

ag_curve* ShapeHost::polyline(const Points& points)
{
    return polylines({points});
}

ag_curve* ShapeHost::polylines(const std::vector<Points>& pieces)
{
    ag_init();
    ag_curve* curve = nullptr;
    for (const Points& piece : pieces) {
        ag_spline* bs = splineThrough(piece);
        if (!curve)
            curve = ag_crv_bs(bs);
        else
            ag_crv_app_bs(curve, bs);
    }
    return curve;
}

ag_curve* ShapeHost::rectangle(double x0, double y0, double x1, double y1)
{
    // The side back to (x0, y0) is not part of the curve: curveLines adds it when it closes the
    // outline, strokeSpan does not.
    return polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

ag_curve* ShapeHost::copyCurve(ag_curve* curve, ag_curve* target)
{
    ++active().m_copies;
    return ag_crv_copy(curve, target);
}

int ShapeHost::deleteObject(ag_ob** object)
{
    ++active().m_deletes;
    return ag_delete(object);
}

ag_mmbox* ShapeHost::box(ag_curve* curve)
{
    return ag_box(curve);
}

LineSeg* ShapeHost::curveLines(ag_curve* curve, const ilTile&, int* count)
{
    *count = 0;
    if (!active().m_curveServices)
        return nullptr;
    Points points;
    ag_spline* bs = curve->bs0;
    for (int i = 0; i < curve->nbs && bs; ++i, bs = bs->next) {
        const Points piece = vertices(bs);
        points.insert(points.end(), piece.begin(), piece.end());
    }
    if (points.size() < 2)
        return nullptr;
    // One segment for each point, the last leading back to the first, each stored as a start and a
    // difference. The array comes from new[] and is not kept here, so freeing it falls to the
    // caller.
    LineSeg* lines = new LineSeg[points.size()];
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        lines[i] = LineSeg{float(a.first), float(a.second), float(b.first - a.first), float(b.second - a.second)};
    }
    *count = int(points.size());
    return lines;
}

int ShapeHost::strokeSpan(ag_spline* span, double spacing, PntHostSpanStampFunction stamp, void* context,
                          int* stamps)
{
    *stamps = 0;
    // Testing for not greater than 0 refuses NaN along with zero and negative spacings; a step of
    // 0 would never end the stamping loop.
    if (!active().m_curveServices || !(spacing > 0))
        return -1;
    const Points points = vertices(span);
    double carried = 0; // the distance along the span to the next stamp
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double dx = points[i + 1].first - points[i].first, dy = points[i + 1].second - points[i].second;
        const double length = std::hypot(dx, dy);
        // A segment too short to hold the next stamp only uses up part of the distance to it. One
        // of zero length must be skipped in any case, as the stamping divides by the length.
        if (length < carried || length == 0) {
            carried -= length;
            continue;
        }
        for (double s = carried; s <= length; s += spacing, ++*stamps)
            stamp(context, points[i].first + dx * s / length, points[i].second + dy * s / length);
        // Carries the rest of a step round the corner. With spacing 4 and two segments of length
        // 10, the first is stamped at 0, 4 and 8, which leaves 4 - 2 = 2, and the second at 2, 6
        // and 10. A stamp exactly on the end leaves a full spacing, so the shared vertex is not
        // stamped twice.
        carried = spacing - std::fmod(length - carried, spacing);
    }
    return 0;
}

void ShapeHost::customizeImageGenerator()
{
    ++active().m_hookCalls;
    ImageGntrController::SetGeneratorMaker(&makeGenerator);
}

int ShapeHost::cellDebug()
{
    return active().m_cellDebug;
}

qo::Reference<ilZUZImage> SolidTexture::GetImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    ++m_imagesMade;
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    image->fillTile3D(0, 0, 0, width, height, 1, &m_colour, nullptr, nullptr);
    return image;
}

void SolidTexture::CopySettings(const ImageGenerator& other)
{
    // The cast is unchecked, so other must be a SolidTexture. Only the colour is taken; the count
    // of images made stays this object's own.
    m_colour = static_cast<const SolidTexture&>(other).m_colour;
}

bool SolidTexture::IsDifferent(const ImageGenerator& other) const
{
    return m_colour != static_cast<const SolidTexture&>(other).m_colour;
}

void SolidTexture::setColour(std::uint32_t packed)
{
    m_colour = packed;
    if (GetOwner())
        GetOwner()->MarkDirty();
}

SolidTexture* solidOf(ImageGntrController& controller)
{
    return dynamic_cast<SolidTexture*>(controller.GetGenerator());
}
