/*
 * Paints a small sample of the current brush into an output image, as a stroke or as a single
 * stamp. A run clears the private work image, reads the preset at the head of the brush queue into
 * m_brush and m_stroke, adjusts them, lays a background, renders into m_work and blends that over
 * the output. The steps share those members, so their order matters. The tables, images and
 * renderer depend on the output's size and are rebuilt by initializeTable when a new output is
 * taken.
 */
#include "TpPreviewGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BlenderFactory.h"
#include "ConvolutionKernel.h"
#include "DevuroFloodFillOperation.h"
#include "PaintManager.h"
#include "StampRenderer.h"
#include "StrokeRenderer.h"
#include "TpBrush.h"
#include "TpBrushManager.h"
#include "qoBrushPreset.h"
#include "TpColor.h"
#include "TpRazereVivaController.h"
#include "ilConvolutionImg.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

constexpr uint32_t kOpaqueBlack = 0xff000000u;
constexpr uint32_t kOpaqueWhite = 0xffffffffu;
constexpr float kPi = 3.14159265358979323846f;

// Four 8-bit channels per pixel, zeroed so that the image starts fully transparent; 100 by 50
// pixels take 20000 bytes.
qo::Reference<ilVQMemoryImg> flatImage(int width, int height)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    std::memset(image->getData(), 0, size_t(width) * size_t(height) * 4);
    return image;
}

void fillFlat(ilVQMemoryImg* image, uint32_t packed)
{
    const ilSize size = image->getSize();
    uint8_t* p = image->getData();
    // memcpy writes each pixel without asking the byte buffer to be aligned for uint32_t.
    for (size_t i = 0; i < size_t(size.x) * size_t(size.y); ++i, p += 4)
        std::memcpy(p, &packed, 4);
}

void clearFlat(ilVQMemoryImg* image)
{
    const ilSize size = image->getSize();
    std::memset(image->getData(), 0, size_t(size.x) * size_t(size.y) * 4);
}

// One whole sine wave for the height and half a sine for the pressure, which rises from 0 to 1 in
// the middle and falls again. With n = 100, point 25 is {25, 16, 0.71} and point 50 is {50, 0, 1}.
// A zero or negative n gives an empty table.
std::vector<TpPreviewGenerator::TablePoint> sineTable(int n)
{
    std::vector<TpPreviewGenerator::TablePoint> table(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        table[size_t(i)] = {float(i), 16 * std::sin(2 * kPi * float(i) / float(n)), std::sin(kPi * float(i) / float(n))};
    return table;
}

bool isFloodFill(BrushPreset::MediaType media)
{
    return media == BrushPreset::MediaType(qoBrushPreset::kFloodFill) ||
           media == BrushPreset::MediaType(qoBrushPreset::kFloodFillAll);
}

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// The canvas's current colour (transparent while erasing), or opaque black
// without a canvas.
PaintColor currentColor()
{
    const TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    return controller ? controller->getCurrentColor() : PaintColor(0, 0, 0, 1);
}

} // namespace

TpPreviewGenerator::TpPreviewGenerator(qo::Reference<ilZUZImage> output, RendererMaker maker)
    : m_output(std::move(output)), m_maker(std::move(maker))
{
    // Without a maker from the caller, a StrokeRenderer is built on the two images. The maker must
    // be in place before initializeTable, which calls it.
    if (!m_maker)
        m_maker = [](qo::Reference<ilImage> work, qo::Reference<ilImage> lowBits) {
            return std::make_shared<npc::StrokeRenderer>(std::move(work), std::move(lowBits));
        };
    if (m_output) {
        const ilSize size = m_output->getSize();
        m_width = size.x;
        m_height = size.y;
    }
    initializeTable();
}

TpPreviewGenerator::~TpPreviewGenerator() = default;

void TpPreviewGenerator::setOutputImage(qo::Reference<ilZUZImage> output)
{
    m_output = std::move(output);
    // While a preview is running the size, tables and renderer are left alone, because generate is
    // drawing with them.
    if (m_busy || !m_output)
        return;
    const ilSize size = m_output->getSize();
    m_width = size.x;
    m_height = size.y;
    initializeTable();
}

void TpPreviewGenerator::initializeTable()
{
    m_horizontal = sineTable(m_width);
    m_vertical = sineTable(m_height);
    // One point per degree on a circle of radius 20 about the image's centre, at full pressure;
    // smear brushes are led round it. In a 200 by 100 image point 0 is (120, 50) and point 90 is
    // (100, 70).
    m_circle.resize(360);
    for (int k = 0; k < 360; ++k) {
        const float a = float(k) * kPi / 180;
        m_circle[size_t(k)] = {20 * std::cos(a) + float(m_width) / 2, 20 * std::sin(a) + float(m_height) / 2, 1};
    }
    // At least one pixel each way, so the images and renderer can be made even without an output;
    // generate still refuses a width or height below 1.
    const int w = std::max(m_width, 1), h = std::max(m_height, 1);
    m_work = flatImage(w, h);
    m_companion = flatImage(w, h);
    m_renderer = m_maker(m_work, m_companion);
    if (m_renderer && m_renderer->getStampRenderer())
        m_renderer->getStampRenderer()->setUsingStampCache(false);
}

void TpPreviewGenerator::generatePreview()
{
    generate(Kind::kStroke);
}

void TpPreviewGenerator::generateStampPreview()
{
    generate(Kind::kStamp);
}

void TpPreviewGenerator::generate(Kind kind)
{
    // m_busy turns away a request that arrives during another, as both would use the same images
    // and parameters.
    if (!m_output || m_busy || m_width < 1 || m_height < 1 || !m_renderer)
        return;
    m_busy = true;
    clearFlat(m_work.get());
    clearFlat(m_companion.get());
    // With no preset at the queue's head, the output keeps the picture it had.
    const qo::Reference<BrushPreset> preset = TpBrushManager::theOne().getPresetById(TpBrush::m_QueueHead);
    if (preset) {
        m_currentColor = currentColor();
        // Starts from defaults, since the last run may have altered these to suit its own preview.
        m_brush = BrushParameters();
        m_stroke = StrokeParameters();
        TpBrush::GetParmsFromPreset(*preset, false, m_brush, m_stroke);
        if (kind == Kind::kStamp) {
            // A stamp gets one fixed radius that fits the shorter side: a 64 by 48 output gives 48
            // / 2 - 1 = 23.
            const float c = float(std::min(m_width, m_height) / 2 - 1);
            m_brush.minRadius = m_brush.maxRadius = c;
        }
        // The background is chosen from the parameters as prepareBrush leaves them, and must be
        // laid before painting because it may fill m_work.
        prepareBrush(*preset, m_brush, m_stroke);
        setupBackground(*preset, kind == Kind::kStamp);
        if (kind == Kind::kStamp)
            makeStampPreview(*preset);
        else
            makePreview(*preset);

        // The background colour is already in the output, so it shows wherever the work image
        // stayed transparent. Stroke opacity is applied here once, to the finished stroke as a
        // whole.
        const std::shared_ptr<npc::GenericBlender> blender = npc::createGenericBlender(npc::eBlendNormal);
        blender->setOutputImage(m_output, 0, 0);
        blender->setInputImage(m_work, 0, 0, false);
        if (kind == Kind::kStroke)
            blender->setOpacity(m_stroke.strokeBlendOpacity);
        blender->blend(ilTile(0, 0, 0, m_width, m_height, 1));
    }
    m_busy = false;
}

void TpPreviewGenerator::prepareBrush(const BrushPreset& preset, BrushParameters& brush, StrokeParameters& stroke)
{
    const uint32_t packed = TpColor::GetPacked(m_currentColor);
    // A fill has no stroke of its own, so it borrows a pencil's parameters in black;
    // makePreviewForFloodFill draws the first part of its frame with them.
    if (isFloodFill(preset.getMediaType())) {
        brush = BrushParameters();
        stroke = StrokeParameters();
        TpBrush::GetParmsFromPreset(BrushPreset::s_PENCIL_HB(), true, brush, stroke);
        brush.color = PaintColor(0, 0, 0, 1);
    } else if (stroke.stampBlendStyle == StrokeParameters::eStampBlendGlowBrush &&
               (packed == 0 || packed == kOpaqueWhite)) {
        brush.color = PaintColor(1, 1, 1, 1);
    } else {
        // An eraser paints with a fully transparent colour, whatever the canvas's colour is.
        brush.color = preset.isEraser() ? PaintColor(0, 0, 0, 0) : m_currentColor;
    }
}

// Chooses what lies under the sample. A ground in m_work can be changed by the stroke, while one
// in the output only shows through. The cases are tried in order and the first match wins.
void TpPreviewGenerator::setupBackground(const BrushPreset& preset, bool noChecker)
{
    using S = StrokeParameters;
    const uint32_t packed = TpColor::GetPacked(m_currentColor);
    const bool transparent = packed == 0, white = packed == kOpaqueWhite;
    const BrushPreset::MediaType media = preset.getMediaType();
    const bool blur = media == BrushPreset::Blur, sharpen = media == BrushPreset::Sharpen;
    const int style = m_stroke.stampBlendStyle;
    uint32_t background = kOpaqueWhite;

    // A transparent colour needs something to remove: the stroke cuts into black, and the white
    // output shows through the gap.
    if (transparent && !blur && !sharpen && !m_brush.smear) {
        fillFlat(m_work.get(), kOpaqueBlack);
    } else if (blur || m_brush.smear || style == S::eStampBlendSmudge || style == S::eStampBlendMarkerColorless) {
        // Paint that moves paint needs something under it to show.
        if (noChecker)
            background = kOpaqueBlack;
        else
            drawChecker(m_work.get(), ilTile(0, 0, 0, m_width, m_height, 1));
    } else if (style == S::eStampBlendGlowBrush && (transparent || white)) {
        // White glow would not show on white, so the output itself turns black.
        background = kOpaqueBlack;
    } else if (style == S::eStampBlendEraser || transparent || white) {
        // White paint and the eraser style also need a dark ground, but sharpen and marker
        // blending keep a clear work image.
        if (!sharpen && !m_stroke.useMarkerBlend)
            fillFlat(m_work.get(), kOpaqueBlack);
    }
    fillOutput(background);
}

void TpPreviewGenerator::fillOutput(uint32_t packed)
{
    m_output->fillTile3D(0, 0, 0, m_width, m_height, 1, &packed, nullptr, nullptr);
}

void TpPreviewGenerator::targetWork(bool always)
{
    npc::StampRenderer* stamps = m_renderer->getStampRenderer().get();
    if (!stamps)
        return;
    // The choice reads m_brush and m_stroke, so call this after they are set, and again when they
    // are swapped for another brush's.
    if (always || PaintManager::Use16BitBrush(m_brush, m_stroke))
        stamps->setTargetImage(m_work, m_companion);
    else
        stamps->setTargetImage(m_work, nullptr);
}

// Lets go of the images after a run, so that a blur's colour image is not left set for the next
// brush.
void TpPreviewGenerator::clearTargets()
{
    if (npc::StampRenderer* stamps = m_renderer->getStampRenderer().get()) {
        stamps->setTargetImage(nullptr, nullptr);
        stamps->setCustomColorImage(nullptr, nullptr, false, 0, 0);
    }
}

void TpPreviewGenerator::makePreview(const BrushPreset& preset)
{
    const BrushPreset::MediaType media = preset.getMediaType();
    if (isFloodFill(media)) {
        makePreviewForFloodFill(preset);
        return;
    }
    if (media == BrushPreset::Sharpen) {
        makePreviewForSharpen(preset);
        return;
    }
    // A blur puts pixels of the blurred copy made below in place of the sharp ones, so its stamps
    // replace what is there.
    if (media == BrushPreset::Blur)
        m_stroke.stampBlendStyle = StrokeParameters::eStampBlendReplace;

    m_renderer->setParameters(&m_stroke, &m_brush);
    m_renderer->begin(false);
    targetWork(false);

    float r0 = preset.getRadius().minimum, r1 = std::max(preset.getRadius().maximum, 0.1f);
    float f0 = preset.getFlow().minimum, f1 = preset.getFlow().maximum;
    const float o0 = preset.getStrokeOpacity().minimum, o1 = preset.getStrokeOpacity().maximum;
    float angle = preset.getAngle();
    const float squish = preset.getSquish();
    if (m_stroke.stampBlendStyle == StrokeParameters::eStampBlendMarkerColorless)
        f0 = f1 = 1;
    // Large brushes are shown shrunk to the preview, keeping their taper.
    const float limit = media == BrushPreset::Smear ? kSmearRadiusLimit : kRadiusLimit;
    // Both ends shrink by the same factor: were the limit 20, a range of 10 to 80 would become 2.5
    // to 20.
    if (r1 > limit) {
        r0 *= limit / r1;
        r1 = limit;
    }
    // Comes after the shrinking, which can push a small minimum below 0.1.
    r0 = std::max(r0, 0.1f);

    npc::StampRenderer* stamps = m_renderer->getStampRenderer().get();
    if (media == BrushPreset::Blur) {
        float radius = 0.1f;
        if (!preset.getBlurRadius(radius))
            radius = 0.1f;
        // For a blur the work image holds the same checker every time, so the blurred copy stays
        // good while the size and radius do.
        const bool reusable = m_blurred && m_blurred->getSize().x == m_width && m_blurred->getSize().y == m_height &&
                              m_blurRadius == radius;
        if (!reusable) {
            if (!m_blurred || m_blurred->getSize().x != m_width || m_blurred->getSize().y != m_height)
                m_blurred = flatImage(m_width, m_height);
            // Reads m_work, so it must run before the first stroke point changes the checker.
            createBlurredPreviewImage(m_blurred.get(), radius);
            m_blurRadius = radius;
        }
        if (stamps)
            stamps->setCustomColorImage(m_blurred, nullptr, true, 0, 0);
        angle = 0;
    } else {
        // The next blur preview after such a brush has to build its copy again.
        m_blurred = nullptr;
        m_blurRadius = 0;
    }

    if (m_brush.smear) {
        // Two laps, so the second passes over paint that the first has already moved.
        for (int round = 0; round < 2; ++round)
            for (const TablePoint& p : m_circle)
                m_renderer->addStrokePoint(p.x, p.y, r1, f1, angle, 1, squish, 1);
    } else {
        for (const TablePoint& point : m_horizontal) {
            // Pressure runs each range from minimum to maximum: radii 2 to 10 at pressure 0.5 give
            // 6.
            const float p = clamp01(point.pressure);
            m_renderer->addStrokePoint(point.x, float(m_height) / 2 - point.y, r0 + (r1 - r0) * p, f0 + (f1 - f0) * p,
                                       angle, 1, squish, o0 + (o1 - o0) * p);
        }
    }
    m_renderer->end();
    clearTargets();
}

// Radius and flow are fixed numbers here, not the preset's, so sharpen brushes differ only by what
// m_stroke carries.
void TpPreviewGenerator::makePreviewForSharpen(const BrushPreset&)
{
    m_brush.minRadius = 10;
    m_brush.maxRadius = 60;
    m_brush.minOpacity = 0.21f;
    m_brush.maxOpacity = 0.3f;
    m_brush.color = PaintColor(0, 0, 0, 1);
    targetWork(true);
    m_renderer->setParameters(&m_stroke, &m_brush);
    m_renderer->begin(false);
    // A width of 200 gives 95 points, x = 55 to 149; at 105 or less there are none.
    for (int x = 55; x < m_width - 50; ++x)
        m_renderer->addStrokePoint(float(x), float(m_height / 2), 60, 0.3f, 0, 1, 1, 1);
    m_renderer->end();
    clearTargets();
}

// Draws one table as a stroke of its own, with position turning table points into image
// coordinates, so the same table serves for several places. The caller sets the renderer's
// parameters first. The radius is scaled after pressure is applied: 0.9 to 1.9 at pressure 0.5 and
// scale 2 gives 2.8.
void TpPreviewGenerator::drawTableStroke(const std::vector<TablePoint>& table, BrushPreset::ParamRange radius,
                                         BrushPreset::ParamRange flow, float angle, float squish, float radiusScale,
                                         const std::function<void(const TablePoint&, float&, float&)>& position)
{
    m_renderer->begin(false);
    for (const TablePoint& point : table) {
        const float p = clamp01(point.pressure);
        float x = 0, y = 0;
        position(point, x, y);
        m_renderer->addStrokePoint(x, y, radiusScale * (radius.minimum + (radius.maximum - radius.minimum) * p),
                                   flow.minimum + (flow.maximum - flow.minimum) * p, angle, 1, squish, 1);
    }
    m_renderer->end();
}

void TpPreviewGenerator::makePreviewForFloodFill(const BrushPreset& preset)
{
    // A frame of pencil and felt-pen strokes with the fill in its middle, all
    // in the preview's own images: the user's layer and undo list stay as
    // they are.
    const float W = float(m_width), H = float(m_height);
    targetWork(false);
    m_renderer->setParameters(&m_stroke, &m_brush);

    const BrushPreset& pencil = BrushPreset::s_PENCIL_2B();
    const auto pencilStroke = [&](const std::vector<TablePoint>& table,
                                  const std::function<void(const TablePoint&, float&, float&)>& position) {
        drawTableStroke(table, pencil.getRadius(), pencil.getFlow(), pencil.getAngle(), pencil.getSquish(), 2,
                        position);
    };
    // Rows at 20% and 80% of the height, their waves flattened from 16 pixels to at most 4.8.
    for (float base : {0.2f * H, 0.8f * H})
        pencilStroke(m_horizontal, [&](const TablePoint& p, float& x, float& y) {
            x = p.x;
            y = base - 0.3f * p.y;
        });
    // In the vertical table x counts along the height, so it is used as y and the wave is dropped,
    // leaving a straight line.
    for (float column : {0.1f * W, 0.9f * W})
        pencilStroke(m_vertical, [&](const TablePoint& p, float& x, float& y) {
            x = column;
            y = p.x;
        });

    const BrushPreset& felt = BrushPreset::s_FELT_PEN();
    // The pencil strokes are finished, so the shared parameters can now become the felt pen's.
    m_brush = BrushParameters();
    m_stroke = StrokeParameters();
    TpBrush::GetParmsFromPreset(felt, true, m_brush, m_stroke);
    m_brush.color = PaintColor(0, 0, 0, 1);
    targetWork(false);
    const auto feltStroke = [&](const std::vector<TablePoint>& table, BrushPreset::ParamRange radius,
                                BrushPreset::ParamRange flow,
                                const std::function<void(const TablePoint&, float&, float&)>& position) {
        // Each felt stroke brings its own ranges, so the parameters are handed to the renderer
        // again before it begins.
        m_brush.minRadius = radius.minimum;
        m_brush.maxRadius = radius.maximum;
        m_brush.minOpacity = flow.minimum;
        m_brush.maxOpacity = flow.maximum;
        m_renderer->setParameters(&m_stroke, &m_brush);
        drawTableStroke(table, radius, flow, felt.getAngle(), felt.getSquish(), 2, position);
    };
    // Runs from 15% to 85% of the width. These rows, with the columns at 40% and 60% below,
    // surround the middle, where the fill starts.
    for (float base : {0.4f * H, 0.6f * H})
        feltStroke(m_horizontal, {0.9f, 1.9f}, {0.21f, 0.3f}, [&](const TablePoint& p, float& x, float& y) {
            x = 0.7f * p.x + 0.15f * W;
            y = base - 0.2f * p.y;
        });
    // With a height of 100 the left column runs from about 24 to 70, and the right one starts 5
    // lower in the table's direction.
    const float top = 0.88f * 0.27f * H;
    for (const auto& place : {std::pair{0.2f * W, top}, std::pair{0.8f * W, top + 0.05f * H}})
        feltStroke(m_vertical, {0.7f, 1.7f}, {0.11f, 0.2f}, [&](const TablePoint& p, float& x, float& y) {
            x = place.first;
            y = 0.46f * p.x + place.second;
        });
    for (float column : {0.4f * W, 0.6f * W})
        feltStroke(m_vertical, {0.5f, 1.5f}, {0.01f, 0.1f}, [&](const TablePoint& p, float& x, float& y) {
            x = column;
            y = 0.46f * p.x + 0.27f * H;
        });
    clearTargets();

    float tolerance = 0;
    // A missing or non-finite tolerance counts as 0, so the clamp below never meets a NaN.
    if (!preset.getMetaParamValue(L"tolerance", tolerance) || !std::isfinite(tolerance))
        tolerance = 0;
    const bool fillAll = preset.getMediaType() == BrushPreset::MediaType(qoBrushPreset::kFloodFillAll);
    const ilTile box(0, 0, 0, m_width, m_height, 1);
    // The fill works on a smart image, so the frame is copied into one and the result copied back
    // to m_work for generate to blend.
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    image->SetBounds_(box, 0);
    image->copyTile3D(0, 0, 0, m_width, m_height, 1, m_work.get(), 0, 0, 0, nullptr, 1);
    DevuroFloodFillOperation fill(box, box, 0, 0, false, fillAll, fillAll);
    // Starts at the centre pixel. The preset's tolerance is scaled from 255 to 1, so 51 becomes
    // 0.2, and values outside that range are clamped.
    fill.DoFlood(m_width / 2, m_height / 2, std::min(1.0f, std::max(0.0f, tolerance / 255)), image.get());
    const PaintColor& c = m_currentColor;
    // The colour is passed premultiplied: red 0.8 at alpha 0.5 goes in as 0.4.
    fill.BlendSolidColor(PaintColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a), image.get());
    m_work->copyTile3D(0, 0, 0, m_width, m_height, 1, image.get(), 0, 0, 0, nullptr, 1);
}

void TpPreviewGenerator::makeStampPreview(const BrushPreset& preset)
{
    using S = StrokeParameters;
    const float c = float(std::min(m_width, m_height) / 2 - 1);
    const int style = m_stroke.stampBlendStyle;
    if (preset.isBlur() || preset.isSharpen() || m_brush.smear || style == S::eStampBlendSmudge ||
        style == S::eStampBlendMarkerColorless) {
        // One stamp of a brush that moves paint shows only its shape.
        m_stroke.stampBlendStyle = S::eStampBlendNormal;
        // Smear is switched off so the stamp lays paint. Blur and smear brushes have a black
        // background in this mode, on which white shows.
        m_brush.smear = false;
        m_brush.color = PaintColor(1, 1, 1, 1);
    }
    m_renderer->setParameters(&m_stroke, &m_brush);
    m_renderer->begin(false);
    targetWork(true);
    // Smaller than c, to leave a margin: for c = 23 the radius is about 17.
    m_renderer->drawIndividualStamp(c, c, c * 100 / 135, 1, preset.getAngle(), 1, preset.getSquish(), 1);
    m_renderer->end();
    clearTargets();
}

// Blurs a copy of the work image inside a transparent border half a kernel wide, which gives the
// edge pixels neighbours to read. A kernel of size 7 makes k = 3, so 100 by 50 becomes 106 by 56.
// The last copy starts at (k, k) and leaves the border behind.
void TpPreviewGenerator::createBlurredPreviewImage(ilVQMemoryImg* image, float radius)
{
    ConvolutionKernel kernel(-1, radius, 1.0f / 3);
    const int k = kernel.size() / 2;
    ilConvolutionImg convolution(ilSize(m_width + 2 * k, m_height + 2 * k, 1, 4), ilUChar, ilInterleaved);
    std::memset(convolution.getData(), 0, size_t(m_width + 2 * k) * size_t(m_height + 2 * k) * 4);
    convolution.copyTile3D(k, k, 0, m_width, m_height, 1, m_work.get(), 0, 0, 0, nullptr, 1);
    convolution.Convolve(kernel);
    image->copyTile3D(0, 0, 0, m_width, m_height, 1, &convolution, k, k, 0, nullptr, 1);
}

// Made on the first call and shared by later ones for the rest of the process, so callers should
// only copy from it.
const qo::Reference<ilVQMemoryImg>& TpPreviewGenerator::initChecker()
{
    static const qo::Reference<ilVQMemoryImg> checker = [] {
        qo::Reference<ilVQMemoryImg> image = flatImage(kCheckerSide, kCheckerSide);
        const int half = kCheckerSide / 2;
        for (int y = 0; y < kCheckerSide; ++y)
            for (int x = 0; x < kCheckerSide; ++x) {
                // Black where x and y both fall in the first half or both in the second, which
                // gives two black and two white squares.
                const uint32_t packed = (x < half) == (y < half) ? kOpaqueBlack : kOpaqueWhite;
                std::memcpy(image->getData() + (size_t(y) * kCheckerSide + size_t(x)) * 4, &packed, 4);
            }
        return image;
    }();
    return checker;
}

void TpPreviewGenerator::drawChecker(ilImage* image, const ilTile& tile)
{
    ilVQMemoryImg* checker = initChecker().get();
    // The last copy in each direction is cut to fit: were the side 16, a width of 40 would take
    // 16, 16 and 8.
    for (int dy = 0; dy < tile.ny; dy += kCheckerSide)
        for (int dx = 0; dx < tile.nx; dx += kCheckerSide)
            image->copyTile3D(tile.x + dx, tile.y + dy, 0, std::min(kCheckerSide, tile.nx - dx),
                              std::min(kCheckerSide, tile.ny - dy), 1, checker, 0, 0, 0, nullptr, 1);
}
