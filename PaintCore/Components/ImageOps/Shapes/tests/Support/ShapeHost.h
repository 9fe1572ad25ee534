#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ImageGenerator.h"
#include "ImageGntrController.h"
#include "PntCallBackTable.h"

struct ag_curve;

// The host of the shape tests, standing in for the curve services the
// shipped host leaves empty.  While it lives, the table installed before it
// (a FakeHost's, say) is kept, with these slots filled:
// - copying, deleting and boxing curves: the geometry library's own
//   functions, counted;
// - curve to line segments: every spline of the curve read as a polyline
//   through its control points, closed back to its first point;
// - span stroking: stamps every spacing pixels along a span read the same way,
//   from its first point to its last;
// - the image-generator hook: installs a maker of SolidTexture generators
//   for the type "ImageGeneratorSolid" (and nothing for other types);
// - the diagnostic code, settable.
class ShapeHost
{
public:
    ShapeHost();
    ~ShapeHost();
    ShapeHost(const ShapeHost&) = delete;
    ShapeHost& operator=(const ShapeHost&) = delete;

    using Points = std::vector<std::pair<double, double>>;
    // A curve of one degree-1 spline through the points.
    static ag_curve* polyline(const Points& points);
    // A curve of one spline per list, joined end to start.
    static ag_curve* polylines(const std::vector<Points>& pieces);
    // The rectangle's corners counter-clockwise from (x0, y0).
    static ag_curve* rectangle(double x0, double y0, double x1, double y1);

    int copies() const { return m_copies; }
    int deletes() const { return m_deletes; }
    int hookCalls() const { return m_hookCalls; }
    void setCellDebug(int code) { m_cellDebug = code; }
    // Curve-to-segments and span stroking answer nothing from now on.
    void withoutCurveServices() { m_curveServices = false; }

private:
    static ShapeHost& active();
    static ag_curve* copyCurve(ag_curve* curve, ag_curve* target);
    static int deleteObject(ag_ob** object);
    static ag_mmbox* box(ag_curve* curve);
    static LineSeg* curveLines(ag_curve* curve, const ilTile& box, int* count);
    static int strokeSpan(ag_spline* span, double spacing, PntHostSpanStampFunction stamp, void* context,
                          int* stamps);
    static void customizeImageGenerator();
    static int cellDebug();

    static ShapeHost* sm_active;

    ShapeHost* m_previous = nullptr;
    PntCallBackTable m_previousTable;
    int m_copies = 0;
    int m_deletes = 0;
    int m_hookCalls = 0;
    int m_cellDebug = 0;
    bool m_curveServices = true;
};

// The host's solid texture: every pixel the colour (premultiplied, red in
// the low byte), in an image of the size asked for.
class SolidTexture : public ImageGenerator
{
public:
    static constexpr const char* kTypeName = "ImageGeneratorSolid";

    const char* GetTypeName() const override { return kTypeName; }
    qo::Reference<ilZUZImage> GetImage(int width, int height) override;
    void CopySettings(const ImageGenerator& other) override;
    bool IsDifferent(const ImageGenerator& other) const override;
    std::size_t GetAllocatedBytes() const override { return 0; }

    // Marks the owner dirty.
    void setColour(std::uint32_t packed);
    std::uint32_t colour() const { return m_colour; }
    int imagesMade() const { return m_imagesMade; }

private:
    std::uint32_t m_colour = 0xffffffffu;
    int m_imagesMade = 0;
};

// The solid texture of a controller, or null when it has none.
SolidTexture* solidOf(ImageGntrController& controller);
