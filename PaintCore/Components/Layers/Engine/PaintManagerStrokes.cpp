// The engine side of a pen stroke: the brush and stroke settings, the choice
// between painting straight into the current layer and painting into a
// sub-image that merges at the end, the stroke renderer with or without
// symmetry, the screen updates while the stroke is drawn, and its undo record.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ColorConversions.h"
#include "ImagePaintObj.h"
#include "LayerSelectionCoverage.h"
#include "PaintManagerState.h"
#include "PaintOps.h"
#include "PaintUndoList.h"
#include "PaintUndoRecords.h"
#include "PntHost.h"
#include "StampRenderer.h"
#include "StrokeInterpolator.h"
#include "StrokeRenderer.h"
#include "Symmetry.h"
#include "SymmetryStrokeRenderer.h"
#include "ilSmartImage.h"
#include "qoLinearTolerance.h"

namespace {

using Style = StrokeParameters::EStampBlendStyle;

// The host's diagnostic code under which strokes mark their points.
constexpr int kCellDebugStrokes = 8001;
// Points between two checks of the timed update.
constexpr int kUpdateCountdown = 5;

// Process-wide, as there is one stroke at a time: the points left before the
// next timed-update check (carried from stroke to stroke), and in cell-debug
// mode the last point drawn.
int updateCountdown = kUpdateCountdown;
int lastStrokeX = -1;
int lastStrokeY = -1;

// The screen follows a stroke at the display's frame rate.  Every drawing
// of the stroke's damage, forced or timed, starts a frame of 17 ms, and so
// does the first damage when no frame runs.  Damage that outgrows the brush
// is drawn at once when no frame is running; within a frame all damage waits
// for the frame's end, where one forced update draws it and the next frame
// starts.  A frame that ends with nothing to draw stops.  So the screen is
// drawn at most once a frame and shows every stamp within a frame.  One
// frame timer for the process, as there is one stroke at a time.
constexpr int kFrameMilliseconds = 17;
int frameTimer = -1;

void stopFrames()
{
    if (frameTimer != -1)
        PntHost::StopTimer(frameTimer);
    frameTimer = -1;
}

void frameEnded(void*);

// With all 64 engine timers taken no frame runs: damage is drawn by the
// forced and timed updates alone.
void startFrame()
{
    stopFrames();
    const int id = PntHost::StartTimer(kFrameMilliseconds, &frameEnded, nullptr);
    frameTimer = id > 0 ? id : -1;
}

void frameEnded(void*)
{
    LayerStack* stack = PaintCore.GetLayerStack(PaintCore.GetCurrentLayerStack());
    if (!stack || stack->GetUpdateRegions().isEmpty()) {
        stopFrames();
        return;
    }
    stack->ForceUpdate();
}

bool isSmudgeStyle(int style)
{
    return style == Style::eStampBlendSmudge || style == Style::eStampBlendAcrylic ||
           style == Style::eStampBlendMarkerColorless || style == Style::eStampBlendPastel ||
           style == Style::eStampBlendGlowBrush;
}

// The styles whose sub-image starts as a copy of the layer.
bool isCopyStyle(int style)
{
    return style == Style::eStampBlendMarker || isSmudgeStyle(style) || style == Style::eStampBlendEraser;
}

bool differs(float value, float from)
{
    return !(std::fabs(value - from) < qoLinear::epsilonTolFlt);
}

// The damage beyond which a point forces a screen update rather than waiting
// for the timed one.
int forcedUpdateLimit(float radius, const Symmetry* symmetry)
{
    if (symmetry && (symmetry->getXSymmetry() || symmetry->getYSymmetry() || symmetry->getRadialSymmetry()))
        return 102400;
    return radius <= 256 ? int(128 + 1.5f * radius) : 512;
}

void markStrokePoint(LayerStack* stack)
{
    if (lastStrokeX == -1 && lastStrokeY == -1)
        return;
    PaintOps* painter = stack ? stack->GetCurrentLayerPainter() : nullptr;
    if (!painter)
        return;
    std::uint8_t red[4] = {0xff, 0x00, 0x00, 0xff};
    painter->rect_fill(lastStrokeX - 1, lastStrokeY - 1, 3, 3, red, nullptr);
}

} // namespace

// ---- the layer stack's side ----------------------------------------------------

void LayerStack::setStampBlendStyle(StrokeParameters::EStampBlendStyle style)
{
    if (PaintOps* painter = GetCurrentLayerPainter())
        painter->SetStampBlendStyle(style);
}

// ---- settings --------------------------------------------------------------------

bool PaintManager::Use16BitBrush(const BrushParameters& brush, const StrokeParameters& stroke)
{
    switch (stroke.stampBlendStyle) {
    case Style::eStampBlendMarker:
    case Style::eStampBlendSmudge:
    case Style::eStampBlendAcrylic:
    case Style::eStampBlendMarkerColorless:
    case Style::eStampBlendPastel:
    case Style::eStampBlendGlowBrush:
        return true;
    case Style::eStampBlendNormal:
    case Style::eStampBlendEraser:
        break;
    default:
        return false;
    }
    return npc::StampRenderer::compatibleHardness(brush) < 0.75f || brush.minOpacity < 0.2f ||
           brush.maxOpacity < 0.2f;
}

GenericFunction* PaintManagerState::BrushFalloff() const
{
    return m_stamp ? m_stamp->profile() : nullptr;
}

bool PaintManagerState::Use16BitBrush() const
{
    if (m_brushParameters.smear || m_brushParameters.clone || PaintCore.m_blurBrush || PaintCore.m_sharpenBrush)
        return false;
    return PaintManager::Use16BitBrush(m_brushParameters, m_strokeParameters);
}

void PaintManager::SetColor(PaintColor colour, bool force)
{
    if (m_inBrushStroke)
        return;
    PaintManagerState& made = state();
    // Markers with scaled saturation paint a paler colour, taken on when forced.
    if (force && made.m_strokeParameters.useMarkerBlend && made.m_strokeParameters.scaleSaturation) {
        RGB rgb{colour.r, colour.g, colour.b};
        HSV hsv;
        RGBtoHSV(&rgb, &hsv);
        hsv.saturation *= 0.85f;
        HSVtoRGB(&hsv, &rgb);
        const auto clamped = [](float c) { return c < 0.0001f ? 0.0f : c > 0.9999f ? 1.0f : c; };
        colour = PaintColor(clamped(rgb.red), clamped(rgb.green), clamped(rgb.blue), clamped(colour.a));
    }
    made.m_brushParameters.color = colour;
}

void PaintManager::SetBrushParameters(const BrushParameters& p, bool force)
{
    if (m_inBrushStroke)
        return;
    SetColor(p.color, force);
    PaintManagerState& made = state();
    const BrushParameters& brush = made.m_brushParameters;
    const StrokeParameters& stroke = made.m_strokeParameters;
    LayerStack* current = stackAt(m_currentStackIndex);
    PaintOps* painter = current ? current->GetCurrentLayerPainter() : nullptr;

    if (painter && (force || (stroke.useMarkerBlend && p.wetness != brush.wetness)))
        painter->SetMarkerWetness(p.wetness);
    if (painter && (force || isSmudgeStyle(stroke.stampBlendStyle))) {
        painter->SetSmudgeStrength(p.strength);
        painter->SetSmudgeBlending(p.blending);
    }
    const bool profileChanged = p.profile.type != brush.profile.type ||
                                p.profile.custom.count != brush.profile.custom.count ||
                                p.profile.custom.kind != brush.profile.custom.kind ||
                                !p.profile.custom.SameCoeffs(brush.profile.custom) ||
                                p.minRadius != brush.minRadius || p.maxRadius != brush.maxRadius;
    if (made.m_stamp && (force || profileChanged)) {
        made.m_stamp->set_profile_type(p.profile.type);
        const qo::Reference<GenericFunction> profile = MakeProfile(p.profile, (p.minRadius + p.maxRadius) * 0.5f);
        made.m_stamp->set_profile(profile.get());
    }
    if (made.m_stamp && (force || p.shape != brush.shape) && made.m_stamp->stampMask() != p.shape.get()) {
        made.m_stamp->set_stamp_mask(p.shape.get());
        if (painter && p.shape)
            painter->forceSepIl(p.maxRadius < 10 || double(p.color.a) < 0.01);
    }
    made.m_brushParameters = p;
}

void PaintManager::SetStrokeParameters(const StrokeParameters& parameters)
{
    if (m_inBrushStroke)
        return;
    if (LayerStack* current = stackAt(m_currentStackIndex))
        current->setStampBlendStyle(parameters.useMarkerBlend ? Style::eStampBlendMarker
                                                              : parameters.stampBlendStyle);
    state().m_strokeParameters = parameters;
}

void PaintManager::ResetStampCache()
{
    PaintManagerState* made = madeState();
    if (made && made->m_stampRenderer)
        made->m_stampRenderer->getStampImageCache()->clear();
}

Symmetry* PaintManager::GetSymmetry()
{
    return state().m_symmetry.get();
}

const Stamp* PaintManager::GetStamp() const
{
    return state().m_stamp.get();
}

void PaintManager::ResetStrokeCounters()
{
    updateCountdown = kUpdateCountdown;
    lastStrokeX = lastStrokeY = -1;
    stopFrames();
}

// ---- coordinates -------------------------------------------------------------------

void PaintManager::LayerStackToScreenCoords(float& x, float& y, int stack) const
{
    if (const LayerStack* found = stackAt(stack))
        found->LayerStackToScreenCoords(x, y);
}

void PaintManagerState::ScreenToCurrentLayerCoords(float& x, float& y, int layer, int stack) const
{
    if (const LayerStack* found = PaintCore.stackAt(stack))
        found->ScreenToCurrentLayerCoords(x, y, layer);
}

void PaintManager::CurrentLayerToScreenCoords(float& x, float& y, int layer, int stack) const
{
    if (const LayerStack* found = stackAt(stack))
        found->CurrentLayerToScreenCoords(x, y, layer);
}

LayerStack* PaintManager::GetCurrentLayerStackPtr_Private_()
{
    return stackAt(m_currentStackIndex);
}

// ---- a stroke ----------------------------------------------------------------------

void PaintManager::BeginBrushStroke()
{
    LayerStack* stack = stackAt(m_currentStackIndex);
    if (!stack || m_inBrushStroke)
        return;
    const int currentIndex = stack->GetCurrentLayer();
    if (stack->isLayerLocked(currentIndex) || !stack->isLayerActive(currentIndex, nullptr))
        return;
    // A transform previewed when the stroke begins is kept, as its own step.
    if (stack->InProxy() && !commitProxyTransform(m_currentStackIndex))
        stack->EndProxy();
    StopTimers();
    lastStrokeX = lastStrokeY = -1;
    stack->TargetStencil(m_paintApplication == kPaintStencil || m_paintApplication == kPaintStencilErase);
    PaintOps* painter = stack->GetCurrentLayerPainter();
    stack->GetCanvasBounds();
    Layer* layer = stack->GetCurrentLayerObject();
    if (!painter || !layer)
        return;

    PaintManagerState& made = state();
    BrushParameters& brush = made.m_brushParameters;
    StrokeParameters& stroke = made.m_strokeParameters;
    const std::uint32_t channelLock = stack->GetChannelLock(currentIndex);
    if (brush.shape)
        painter->forceSepIl(double(brush.color.a) < 0.01 || brush.maxRadius < 10 || channelLock != 0);
    made.m_stamp->setMaxRadius(std::max(brush.maxRadius, brush.minRadius) + 1);

    const bool use16Bits = Use16BitBrush();
    if (UndoEnable()) {
        // Making the record gives the layer copy-on-write images and points
        // the painter at them, which drops its low-order image.
        const qo::Reference<ilSmartImage> keep(use16Bits ? painter->GetLowOrderBitImage() : nullptr);
        made.m_pendingUndoRecord = new PntUndoStroke(this, m_currentStackIndex, currentIndex, stack, layer,
                                                     layer->GetImage(), layer->GetStencil(), "ZuzStroke");
        painter = stack->GetCurrentLayerPainter();
        if (keep)
            painter->SetLowOrderBitImage(keep.get());
    }
    painter->SetChannelLock(channelLock);

    Stamp& stamp = *made.m_stamp;
    if (brush.clone) {
        // The stamp copies from a layer: the one being painted reads back
        // what the stroke already laid down.
        void* handle = reinterpret_cast<void*>(static_cast<std::intptr_t>(brush.cloneSource));
        ilImage* source = nullptr;
        if (handle == stack->GetLayerHandle(-2, true, nullptr)) {
            source = painter->target_img();
        } else if (handle == kCurrentLayerHandle) {
            source = layer->GetImage();
        } else {
            int sourceStack = -1, sourceIndex = -1;
            if (LayerStack* owner = stackOfHandle(handle, sourceStack, sourceIndex))
                source = owner->GetLayerFromHandle(handle)->GetImage();
        }
        const qo::Reference<ImagePaintObj> wrapper(new ImagePaintObj(source, false));
        stamp.set_source(wrapper.get());
        stamp.set_method(2);
        stamp.set_source_offset(int(brush.cloneOffsetX + 0.5f), int(brush.cloneOffsetY + 0.5f));
    } else if (stack->GetProcessedLayerImage()) {
        // The blur or sharpen brush copies from the processed layer, made
        // anew when an undo changed the layer beneath it.
        if (m_processedImageStale) {
            CreateProcessedLayerImage();
            m_processedImageStale = false;
        }
        const qo::Reference<ImagePaintObj> wrapper(new ImagePaintObj(stack->GetProcessedLayerImage(), false));
        stamp.set_source(wrapper.get());
        stamp.set_method(2);
        stamp.set_source_offset(0, 0);
    } else {
        if (brush.texture) {
            stamp.set_source(brush.texture.get());
        } else {
            stamp.set_source(nullptr);
            SetColor(brush.color, true);
        }
        stamp.set_source_offset(0, 0);
        stamp.set_method(0);
        if (isSmudgeStyle(stroke.stampBlendStyle)) {
            painter->SetSmudgeStrength(brush.strength);
            painter->SetSmudgeBlending(brush.blending);
        }
    }

    stamp.set_opacity(std::max(brush.maxOpacity, brush.minOpacity));
    painter->reset_tile_modified();
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    if (stroke.spacingBias < 0.1f)
        stroke.spacingBias = 0.1f;
    painter->BeginStroke();
    stack->BeginTimerBasedUpdate(17);
    stack->CheckTimerBasedUpdate();
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    painter->SetStampBlendStyle(stroke.useMarkerBlend ? Style::eStampBlendMarker : stroke.stampBlendStyle);
    m_inBrushStroke = true;
    painter->BeginOperation();

    beginStrokeRenderer(*stack, *layer, *painter, channelLock != 0);
}

// The renderer of the stroke (with symmetry when it is on), the image its
// stamps go to, and the damage it reports.
void PaintManager::beginStrokeRenderer(LayerStack& stack, Layer& layer, PaintOps& painter, bool alphaLocked)
{
    PaintManagerState& made = state();
    const BrushParameters& brush = made.m_brushParameters;
    const StrokeParameters& stroke = made.m_strokeParameters;
    made.m_activeStrokeRenderer = made.m_strokeRenderer;

    int layerX = 0, layerY = 0, stackX = 0, stackY = 0;
    layer.GetOffset(layerX, layerY);
    stack.GetLayerStackOffset(stackX, stackY);
    const Symmetry& symmetry = *made.m_symmetry;
    const qoLinear::Point2Flt& centre = symmetry.getSymmetryCenter();
    const float cx = centre.x - float(layerX) - float(stackX);
    const float cy = centre.y - float(layerY) - float(stackY);
    const float theta = symmetry.getOrientation();
    struct { npc::SymmetryType type; unsigned int sections; float ax, ay; } copies{};
    bool symmetric = true;
    if (symmetry.getXSymmetry() && symmetry.getYSymmetry())
        copies = {npc::eSymmetryMirror, 4, 1, 0};
    else if (symmetry.getXSymmetry())
        copies = {npc::eSymmetryMirror, 2, 1, 0};
    else if (symmetry.getYSymmetry())
        copies = {npc::eSymmetryMirror, 2, 0, 1};
    else if (symmetry.getRadialSymmetry())
        copies = {npc::eSymmetryRadial, unsigned(symmetry.getRadialSections()), std::cos(theta), std::sin(theta)};
    else if (symmetry.getKaleidoSymmetry())
        copies = {npc::eSymmetryMirror, 2 * unsigned(symmetry.getRadialSections()), std::cos(theta),
                  std::sin(theta)};
    else
        symmetric = false;
    if (symmetric) {
        auto renderer = std::make_shared<npc::SymmetryStrokeRenderer>(made.m_strokeRenderer);
        renderer->setSymmetryParameters(copies.type, copies.sections, cx, cy, copies.ax, copies.ay,
                                        symmetry.isSymmetryStopAtCenter());
        made.m_activeStrokeRenderer = renderer;
    } else {
        made.m_strokeRenderer->setInterpolator(std::make_shared<npc::StrokeInterpolator>());
    }
    npc::StrokeRenderer& active = *made.m_activeStrokeRenderer;
    const std::shared_ptr<npc::StampRenderer> stamps = active.getStampRenderer();
    ilSmartImage* processed = stack.GetProcessedLayerImage();
    if (processed)
        made.m_strokeParameters.stampBlendStyle = Style::eStampBlendReplace;

    const bool subImage = stack.IsSelectionVisible() || differs(stroke.minStrokeOpacity, 1) ||
                          differs(stroke.maxStrokeOpacity, 1) || differs(stroke.opacityJitter, 0) ||
                          stroke.strokeBlendMode != npc::eBlendNormal;
    qo::Reference<ilImage> low(Use16BitBrush() ? painter.GetLowOrderBitImage() : nullptr);
    ilImage* target = painter.target_img();
    if (subImage) {
        // A stroke that reads the layer (a copy style, a transparent colour
        // that erases, a smear) starts from the layer's pixels and replaces
        // them; any other starts empty and merges in its own mode.
        qo::Reference<ilSmartImage> sub;
        npc::BlendMode mode = subImageBlendMode(stroke.strokeBlendMode);
        if (isCopyStyle(stroke.stampBlendStyle) || brush.color.GetABGR() == 0 || brush.smear || m_blurBrush ||
            m_sharpenBrush) {
            sub = new ilSmartImage(target, 0, 0, 0, -1);
            mode = npc::eBlendReplace;
        } else {
            sub = new ilSmartImage(ilPixel(ilUChar, target ? target->getNumChans() : 4));
        }
        layer.setSubImageBlendMode(mode);
        layer.setSubImageOpacity(stroke.strokeBlendOpacity);
        layer.setSubColorImage(sub.get(), 0, 0);
        if (stamps) {
            stamps->setTargetImage(qo::Reference<ilImage>(sub.get()), low);
            stamps->setAlphaLocked(false);
        }
    } else if (stamps) {
        stamps->setTargetImage(qo::Reference<ilImage>(target), low);
        stamps->setAlphaLocked(alphaLocked);
    }

    active.preserveCustomColorImage(stroke.stampBlendStyle == Style::eStampBlendMarkerColorless);
    active.setStampRenderer(made.m_strokeRenderer->getStampRenderer());
    active.setParameters(&stroke, &brush);
    active.begin(true);
    active.setOnDirtyRegionCallback([this](const ilTile& tile) { strokeDamaged(tile); });
    made.m_strokeTiles.reset();

    setSelectionSubMask(stack, layer);
    if (processed)
        made.m_strokeRenderer->getStampRenderer()->setCustomColorImage(qo::Reference<ilImage>(processed), nullptr,
                                                                       true, 0, 0);
}

// The stroke blend modes are the layer blend modes; anything else (a number
// from a preset or a recording) would merge with a brush mode, so it paints
// as Normal.
npc::BlendMode PaintManager::subImageBlendMode(npc::BlendMode mode)
{
    return mode >= npc::eBlendNormal && mode <= npc::eBlendSoftGlow ? mode : npc::eBlendNormal;
}

void PaintManager::setSelectionSubMask(LayerStack& stack, Layer& layer)
{
    Layer* mask = stack.GetSelectionMaskLayer();
    if (!stack.IsSelectionVisible() || !mask || !mask->GetImage())
        return;
    // The selection stores protection; the merge wants coverage.
    int maskX = 0, maskY = 0, layerX = 0, layerY = 0;
    mask->GetOffset(maskX, maskY);
    layer.GetOffset(layerX, layerY);
    ilTile box = *stack.GetCanvasBounds();
    box.x -= maskX;
    box.y -= maskY;
    const qo::Reference<ilSmartImage> coverage = LayerSelectionCoverage::coverageImage(mask->GetImage(), box);
    layer.setSubMaskImage(coverage.get(), maskX - layerX, maskY - layerY);
}

void PaintManager::strokeDamaged(const ilTile& tile)
{
    if (LayerStack* stack = stackAt(m_currentStackIndex)) {
        if (Layer* layer = stack->GetCurrentLayerObject()) {
            int x = 0, y = 0;
            layer->GetOffset(x, y);
            stack->DamageRegion(ilTile(tile.x + x, tile.y + y, 0, tile.nx, tile.ny, 1));
        }
    }
    state().m_strokeTiles.appendTile(tile);
}

void PaintManager::AddStrokePoint(const npc::DrawStampParams& sample, bool, bool)
{
    if (!m_inBrushStroke)
        return;
    PaintManagerState& made = state();
    npc::DrawStampParams p = sample;
    if (p.radius < 0.01f)
        p.radius = 0.01f;
    LayerStack* stack = stackAt(m_currentStackIndex);
    if (stack)
        stack->ScreenToCurrentLayerCoords(p.x, p.y, -2);
    p.x -= 0.5f;
    p.y -= 0.5f;
    // The sharpen brush keeps a round, unturned tip.
    if (m_sharpenBrush && stack && stack->IsSharpenEnabled())
        made.m_activeStrokeRenderer->addStrokePoint(p.x, p.y, p.radius, p.flow, 0, 1, 1, 1);
    else
        made.m_activeStrokeRenderer->addStrokePoint(p);

    if (PntHost::CellDebug() == kCellDebugStrokes) {
        markStrokePoint(stack);
        lastStrokeX = int(p.x);
        lastStrokeY = int(p.y);
    }

    --updateCountdown;
    if (!stack)
        return;
    const ilTile& damage = stack->GetUpdateRegions().getUnionTile();
    const int limit = forcedUpdateLimit(p.radius, made.m_symmetry.get());
    const bool framing = frameTimer != -1;
    bool drawn = false;
    if (damage.nx > limit || damage.ny > limit) {
        if (!framing) {
            stack->ForceUpdate();
            drawn = true;
        }
        updateCountdown = kUpdateCountdown;
    } else if (updateCountdown <= 0) {
        drawn = stack->CheckTimerBasedUpdate();
        updateCountdown = kUpdateCountdown;
    }
    if (drawn || (!framing && !stack->GetUpdateRegions().isEmpty()))
        startFrame();
}

void PaintManager::AddStrokePoint(float x, float y, float radius, float flow, float squish, float angle, bool, bool,
                                  float opacity)
{
    AddStrokePoint(npc::DrawStampParams{x, y, radius, flow, opacity, angle, 1.0f, squish}, false, false);
}

void PaintManager::AddStrokePoints(const float* points, int n, float radius, float flow, float squish, float angle,
                                   bool, bool, float opacity)
{
    if (!m_inBrushStroke)
        return;
    PaintManagerState& made = state();
    const float r = std::max(1.0f, radius);
    if (squish < 1)
        squish = std::max(squish, 1 / r);
    made.m_stamp->set_opacity(flow);
    LayerStack* stack = stackAt(m_currentStackIndex);
    npc::StrokeRenderer& active = *made.m_activeStrokeRenderer;
    for (int i = 0; i < n; ++i) {
        float x = points[2 * i], y = points[2 * i + 1];
        if (stack)
            stack->ScreenToCurrentLayerCoords(x, y, -2);
        const bool sharpen = m_sharpenBrush && stack && stack->IsSharpenEnabled();
        active.addStrokePoint(x - 0.5f, y - 0.5f, r, flow, sharpen ? 0 : angle, 1, sharpen ? 1 : squish, opacity);
    }
    if (stack)
        stack->ForceUpdate();
}

void PaintManager::EndBrushStroke()
{
    if (!m_inBrushStroke)
        return;
    PaintManagerState& made = state();
    LayerStack* stack = stackAt(m_currentStackIndex);
    if (PntHost::CellDebug() == kCellDebugStrokes) {
        markStrokePoint(stack);
        lastStrokeX = lastStrokeY = -1;
    }
    npc::StrokeRenderer& active = *made.m_activeStrokeRenderer;
    active.end();
    active.unsetOnDirtyRegionCallback();
    // The update at the end draws whatever a frame still holds back.
    stopFrames();

    made.m_strokeTiles.forceSyncPagsAndTiles();
    if (Layer* layer = stack ? stack->GetCurrentLayerObject() : nullptr) {
        layer->mergeSubImage(made.m_strokeTiles);
        layer->setSubColorImage(nullptr, 0, 0);
        layer->setSubMaskImage(nullptr, 0, 0);
    }
    if (PaintOps* painter = stack ? stack->GetCurrentLayerPainter() : nullptr) {
        painter->EndOperation();
        stack->CheckTimerBasedUpdate();
        painter->EndStroke();
        painter->keep_read_valid(0);
        painter->blend_func(kBlendOne, kBlendZero);
        painter->SetChannelLock(0);
        if (painter->IsPastelBlend())
            painter->SetLowOrderBitImage(nullptr);
        if (const std::shared_ptr<npc::StampRenderer> stamps = active.getStampRenderer())
            stamps->setTargetImage(nullptr, nullptr);
    }
    if (stack) {
        stack->EndTimerBasedUpdate();
        stack->ForceUpdate();
    }
    const qo::Reference<PntUndoStroke> record = std::move(made.m_pendingUndoRecord);
    if (record && UndoEnable() && PntUndoDB())
        PntUndoDB()->AddUndoOperation(record);
    // The stroke is over before the stencil target can change again.
    m_inBrushStroke = false;
    if (stack)
        stack->TargetStencil(false);
    StartThumbnailUpdateTimer();
}
