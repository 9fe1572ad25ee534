// The class-wide side of the brush: which brush is in use, how its preset
// becomes the engine's brush and stroke parameters, the brush queue and the
// pen's eraser end.
#include "TpBrush.h"

#include <algorithm>
#include <cstring>

#include "BrushPreset.h"
#include "ImageBlender.h"
#include "ImagePaintObj.h"
#include "PaintManager.h"
#include "TpBrushManager.h"
#include "TpDevuroToolManager.h"
#include "TpRazereVivaController.h"
#include "TpStrokeSink.h"
#include "TpToolNeighbours.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"

namespace {

const unsigned kEraserId = TpBrushManager::kHardEraser;

qo::Reference<BrushPreset> presetOf(unsigned id)
{
    return TpBrushManager::theOne().getPresetById(id);
}

} // namespace

// Two entries are all the queue holds: the head is the chosen brush, the tail the one chosen
// before it.
unsigned TpBrush::m_QueueHead = 0;
unsigned TpBrush::m_QueueTail = 0;
unsigned TpBrush::m_LastNonEraserId = 0;
// The brush that paints: the queue's head, or the eraser while the pen is flipped.
unsigned TpBrush::m_EffectiveBrushId = 0;
bool TpBrush::m_upsideDown = false;
int TpBrush::s_captureMode = 0;
// A cache of one: the last source image, the paint object made from it and the type it was made
// for, replaced together.
qo::Reference<ilVQMemoryImg> TpBrush::m_cacheTextureImg;
qo::Reference<ImagePaintObj> TpBrush::m_cacheTextureImagePaintObj;
int TpBrush::m_cachedTextureType = 0;

void TpBrush::SetAndEnqueueBrush(unsigned id)
{
    const TpBrushManager& brushes = TpBrushManager::theOne();
    if (!brushes.isValid(id)) {
        // An unknown id falls back to brush 0, then to the first quick brush, then to whatever
        // brush the manager has.
        id = 0;
        if (!brushes.isValid(id))
            id = brushes.getQuickBrushCount() > 0 ? brushes.getQuickBrushId(0) : brushes.getAnyBrushId();
    }
    const qo::Reference<BrushPreset> preset = brushes.getPresetById(id);
    if (!preset || !preset->isEraser())
        m_LastNonEraserId = id;
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
        controller->setInitialBrushId(id);
    // Choosing the current brush again leaves the tail alone, so ToggleBrush() keeps its way back:
    // with head 5 and tail 2, choosing 7 twice gives head 7 and tail 5.
    if (id != m_QueueHead) {
        m_QueueTail = m_QueueHead;
        m_QueueHead = id;
    }
    // With the pen flipped the eraser stays in use, and its preset with it:
    // strokes must not read the chosen brush's size while the eraser paints.
    if (m_upsideDown)
        return;
    m_EffectiveBrushId = id;
    if (!preset) {
        m_brushPreset = nullptr;
        return;
    }
    SetEffectiveBrushPreset(preset.get(), false);
    UpdateCurrentToolIcon();
}

void TpBrush::ToggleBrush()
{
    // The old head becomes the tail on the way, so a second toggle returns: 7 and 5, 5 and 7, 7
    // and 5.
    SetAndEnqueueBrush(m_QueueTail);
}

void TpBrush::setLastNonEraser()
{
    const qo::Reference<BrushPreset> current = presetOf(m_QueueHead);
    if (!current || !current->isEraser())
        return;
    // The eraser moves to the tail, so ToggleBrush() can bring it back.
    if (m_LastNonEraserId != m_QueueHead) {
        m_QueueTail = m_QueueHead;
        m_QueueHead = m_LastNonEraserId;
    }
    TpToolNeighbours::theOne().notifyBrushChanged(1);
    if (!m_upsideDown) {
        // The head already holds this id, so a valid brush is applied without moving the queue
        // again; with the pen flipped this waits for DoUnflip().
        SetAndEnqueueBrush(m_LastNonEraserId);
        UpdateCurrentToolIcon();
    }
}

// Leaves the queue untouched, so the head still names the brush that DoUnflip() goes back to.
void TpBrush::DoFlip()
{
    m_EffectiveBrushId = kEraserId;
    if (const qo::Reference<BrushPreset> eraser = presetOf(kEraserId)) {
        SetEffectiveBrushPreset(eraser.get(), false);
        UpdateCurrentToolIcon();
        m_upsideDown = true;
    }
}

void TpBrush::DoUnflip()
{
    // Turned back, the pen paints with the current brush whatever it is.
    m_upsideDown = false;
    // The head is read now and not remembered from the flip, so a brush chosen meanwhile takes
    // effect here.
    m_EffectiveBrushId = m_QueueHead;
    if (const qo::Reference<BrushPreset> preset = presetOf(m_QueueHead)) {
        SetEffectiveBrushPreset(preset.get(), false);
        UpdateCurrentToolIcon();
    } else {
        m_brushPreset = nullptr;
    }
}

void TpBrush::SetEffectiveBrushPreset(BrushPreset* preset, bool fromBrushManager)
{
    if (!preset)
        return;
    m_brushPreset = preset;
    PaintCore.ResetStampCache();
    // Starts from the engine's current parameters, so that whatever the preset does not set keeps
    // its value.
    BrushParameters brush = PaintCore.GetBrushParameters();
    StrokeParameters stroke = PaintCore.GetStrokeParameters();
    GetParmsFromPreset(*preset, fromBrushManager, brush, stroke);
    switch (preset->getMediaType()) {
    case BrushPreset::Sharpen: {
        float radius = 0.1f, sharpness = 0.1f;
        preset->getSharpenRadius(radius);
        preset->getSharpness(sharpness);
        PaintCore.SetSharpenRadius(radius);
        PaintCore.SetSharpness(sharpness);
        PaintCore.SetSharpenBrush(true, true);
        break;
    }
    case BrushPreset::Blur: {
        float radius = 0.1f;
        preset->getBlurRadius(radius);
        PaintCore.SetBlurRadius(radius);
        PaintCore.SetBlurBrush(true, true);
        break;
    }
    default:
        // The two modes live in the engine and outlast the brush that set them, so an ordinary
        // brush has to switch both off.
        PaintCore.SetBlurBrush(false, true);
        PaintCore.SetSharpenBrush(false, true);
        break;
    }
    TpStrokeSink& sink = TpStrokeSink::theOne();
    sink.SetStrokeParameters(stroke);
    sink.SetBrushParameters(brush, true);
}

void TpBrush::GetParmsFromPreset(const BrushPreset& preset, bool fromBrushManager, BrushParameters& brush,
                                 StrokeParameters& stroke)
{
    preset.getBrushStrokeParams(brush, stroke);
    // Set after the preset's own stroke parameters are read, since reading them could overwrite
    // the blend style.
    if (preset.getMediaType() == BrushPreset::Eraser || preset.getMediaType() == BrushPreset::SoftEraser)
        stroke.stampBlendStyle = StrokeParameters::eStampBlendEraser;
    // Cleared before the returns below; a brush without texture would otherwise keep the one of
    // the brush before it, as the parameters come in from the engine.
    brush.SetBrushShape(nullptr);
    brush.SetBrushTexture(nullptr);
    const int type = preset.getTextureType();
    if (type == BrushPreset::kTextureNone)
        return;
    qo::Reference<ilVQMemoryImg> source;
    // Filled by the preset's own getter; for the manager's images it stays 0.
    unsigned storedType = 0;
    if (fromBrushManager)
        source = TpBrushManager::theOne().loadTexture(preset.getTextureId(), true);
    else
        source = preset.getTexture(&storedType, true);
    if (!source)
        return;
    // Compares the image object and not its pixels. The cache holds a reference, so the address
    // cannot come to mean another image; the type counts too, as a shape and a texture are built
    // differently.
    if (source == m_cacheTextureImg && type == m_cachedTextureType) {
        if (type == BrushPreset::kTextureShape)
            brush.SetBrushShape(m_cacheTextureImagePaintObj.get());
        else
            brush.SetBrushTexture(m_cacheTextureImagePaintObj.get());
        return;
    }
    // A colour texture serves as a shape through its alpha.
    const qo::Reference<ilVQMemoryImg> copy = storedType == BrushPreset::kTextureColorShape &&
                                                      type == BrushPreset::kTextureShape
                                                  ? TpBrushManager::generateShapeImage(source.get())
                                                  : source->Replicate();
    m_cacheTextureImagePaintObj = setBrushTexture(brush, copy.get(), type);
    m_cacheTextureImg = source;
    m_cachedTextureType = type;
}

// Puts the image into the brush as its shape or its texture, by type, and returns the paint object
// so that the caller can cache it; null for a null image, with the brush unchanged.
qo::Reference<ImagePaintObj> TpBrush::setBrushTexture(BrushParameters& brush, ilVQMemoryImg* image, int type)
{
    if (!image)
        return {};
    if (type != BrushPreset::kTextureShape) {
        qo::Reference<ImagePaintObj> texture(new ImagePaintObj(image, true));
        brush.SetBrushTexture(texture.get());
        return texture;
    }
    qo::Reference<ilVQMemoryImg> shape(image);
    const ilSize size = image->getSize();
    if (size.c == 4) {
        // The shape is grey: the first channel of every pixel.
        shape = new ilVQMemoryImg(ilSize(size.x, size.y, 1, 1), ilUChar, ilInterleaved);
        // The four channels lie side by side, so pixel i starts at byte i * 4: grey value 2 comes
        // from byte 8. A shape with another channel count is used as it is.
        const uint8_t* from = image->getData();
        uint8_t* to = shape->getData();
        for (long i = 0, n = long(size.x) * size.y; i < n; ++i)
            to[i] = from[i * 4];
    }
    qo::Reference<ImagePaintObj> object(new ImagePaintObj(shape.get(), true));
    brush.SetBrushShape(object.get());
    return object;
}

namespace {

// Tells a real capture from an empty one: a pickup of nothing but zero bytes counts as empty in
// doCapture().
bool anyByteSet(ilVQMemoryImg* image)
{
    const ilSize size = image->getSize();
    const uint8_t* bytes = image->getData();
    for (long i = 0, n = long(size.x) * size.y * size.c; i < n; ++i)
        if (bytes[i] != 0)
            return true;
    return false;
}

// The icon with its longer side scaled to size, centred on a copy of the
// outline background; null without either.
qo::Reference<ilVQMemoryImg> toolIcon(unsigned id, bool highDensity, int size)
{
    qo::Reference<ilVQMemoryImg> icon =
        TpBrushManager::theOne().loadIcon(id, highDensity, true, PaintColor(0, 0, 0, 1));
    if (!icon)
        return {};
    const qo::Reference<ilVQMemoryImg> background = qoResourceManager::makeMeTheOne()->loadImage(
        highDensity ? L"modeIndicator_outline@2x.png" : L"modeIndicator_outline.png", true);
    if (!background)
        return {};
    const ilSize from = icon->getSize();
    qo::Reference<ilVQMemoryImg> colour(new ilVQMemoryImg(ilSize(from.x, from.y, 1, 4), ilUChar, ilInterleaved));
    colour->copyTileCfg(0, 0, 0, from.x, from.y, 1, icon.get(), 0, 0, 0, nullptr, 1);
    // A 68 by 34 icon with size 34 gets a scale of 0.5 and becomes 34 by 17, keeping its
    // proportions.
    const float scale = float(size) / float(std::max(from.x, from.y));
    const qo::Reference<ilVQMemoryImg> scaled = ScaleImageBilinear(colour.get(), scale, scale);
    // The icon is drawn on a replica, so the loaded background can be used again unmarked.
    qo::Reference<ilVQMemoryImg> out = background->Replicate();
    if (!scaled || !out)
        return {};
    const ilSize s = scaled->getSize(), b = out->getSize();
    qo::Reference<ImageBlender> blender(new ImageBlender(out.get()));
    blender->SetBlendFunc(ImageBlender::kOver);
    blender->copyTile((b.x - s.x) / 2, (b.y - s.y) / 2, s.x, s.y, scaled.get(), 0, 0, nullptr);
    return out;
}

} // namespace

void TpBrush::doCapture(float x, float y)
{
    TpToolNeighbours& neighbours = TpToolNeighbours::theOne();
    const int layer = PaintCore.GetCurrentLayer(-2);
    if (PaintCore.isLayerLocked(layer, -2) || !PaintCore.isLayerActive(layer, -2, nullptr)) {
        neighbours.beforeCaptureWarning();
        return;
    }
    // The parameters and the texture are both set aside before the pickup, which changes the
    // engine's brush; they are what an empty capture puts back.
    BrushParameters parameters = PaintCore.GetBrushParameters();
    qo::Reference<ImagePaintObj> previous;
    if (parameters.texture)
        if (const qo::Reference<ilImage> image = parameters.texture->image(0, 0))
            previous = new ImagePaintObj(qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(image.get())).get(), true);
    // Other capture modes pick up nothing and end in the empty warning below.
    if (s_captureMode == 1 || s_captureMode == 2) {
        PaintCore.PickupTexture(x, y, parameters.maxRadius, 0, 1, -2);
        const BrushParameters picked = PaintCore.GetBrushParameters();
        if (picked.texture)
            if (const qo::Reference<ilImage> image = picked.texture->image(0, 0)) {
                qo::Reference<ilVQMemoryImg> pixels(new ilVQMemoryImg(image.get()));
                if (anyByteSet(pixels.get())) {
                    neighbours.notifyCaptureChanged();
                    return;
                }
            }
    }
    neighbours.captureEmptyWarning();
    parameters.SetBrushTexture(previous.get());
    TpStrokeSink::theOne().SetBrushParameters(parameters, true);
}

qo::Reference<ilVQMemoryImg> TpBrush::getBrushTexture(const qoString::IString&)
{
    const BrushParameters& parameters = PaintCore.GetBrushParameters();
    if (!parameters.texture)
        return {};
    const qo::Reference<ilImage> image = parameters.texture->image(0, 0);
    // The caller gets a new image object, not the engine's; null when the brush has no texture.
    return image ? qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(image.get())) : qo::Reference<ilVQMemoryImg>();
}

void TpBrush::UpdateCurrentToolIcon()
{
    // No manager yet: the brush is not in use, and there is no ring to show.
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    if (!manager || !manager->isToolActive(TpDevuroToolManager::kBrushTool))
        return;
    // The icon follows the brush that paints, so a flipped pen shows the eraser. The high density
    // one is drawn at twice the size, 34 against 17.
    const qo::Reference<ilVQMemoryImg> normal = toolIcon(m_EffectiveBrushId, false, 17);
    const qo::Reference<ilVQMemoryImg> highDensity = toolIcon(m_EffectiveBrushId, true, 34);
    TpToolNeighbours::theOne().setCurrentToolIcon(normal.get(), highDensity.get());
}

// Maps the preset's media type to a picture; an unlisted type falls to the pencil as well.
qoString::IString TpBrush::GetBrushPicId(unsigned id)
{
    const qo::Reference<BrushPreset> preset = presetOf(id);
    // A brush without preset shows the pencil's picture.
    switch (preset ? int(preset->getMediaType()) : -1) {
    case 1: return L"modeIndicator_pen.png";
    case 2: return L"modeIndicator_brush.png";
    case 3: return L"modeIndicator_airbrush.png";
    case 4: return L"modeIndicator_marker.png";
    case 5: case 20: case 21: case 22: case 23: case 25: case 26: return L"modeIndicator_smear.png";
    case 6: return L"modeIndicator_hardEraser.png";
    case 7: return L"modeIndicator_chisel.png";
    case 8: return L"modeIndicator_felt.png";
    case 9: return L"modeIndicator_softEraser.png";
    case 10: case 11: return L"modeIndicator_floodFill.png";
    case 12: return L"modeIndicator_brushBlur.png";
    case 13: return L"modeIndicator_brushSharpen.png";
    case 14: return L"modeIndicator_tavix_oval.png";
    case 15: return L"modeIndicator_tavix_square_fine.png";
    case 16: return L"modeIndicator_tavix_square_medium.png";
    case 17: return L"modeIndicator_tavix_wide.png";
    case 18: return L"modeIndicator_tavix_quorvantel.png";
    case 19: return L"modeIndicator_tavix_quorvantelVQ.png";
    case 0x7FFFFFFF: return L"modeIndicator_customBrush.png";
    default: return L"modeIndicator_pencil.png";
    }
}

qoString::IString TpBrush::getIconId()
{
    // Asks for the chosen brush, so unlike the current tool icon this one does not change while
    // the pen is flipped.
    return GetBrushPicId(m_QueueHead);
}

qo::Reference<BrushPreset> TpBrush::GetBrushPreset()
{
    // Null when the brush last put in use has no preset; during a flip it is the eraser's.
    return m_brushPreset;
}
