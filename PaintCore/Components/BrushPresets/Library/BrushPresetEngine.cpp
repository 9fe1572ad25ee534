// The registry of the brush media and their sliders.

#include "BrushPresetEngine.h"

#include <map>
#include <memory>

namespace {

using Preset = BrushPreset;
using Engine = BrushPresetEngine;
using MetaParameter = BrushPreset::MetaParameter;
using MediaMetaParams = BrushPreset::MediaMetaParams;
using Registry = std::map<BrushPreset::MediaType, std::unique_ptr<MediaMetaParams>>;

// Built on first use, so that no static initialiser meets it unmade.
Registry& registry()
{
    // The map owns its entries through pointers, so references returned by add stay valid while
    // more media are added. They end when uninit clears the map.
    static Registry media;
    return media;
}

// The three slider shapes.
MetaParameter number(const wchar_t* name, const wchar_t* label, float value, float min, float max)
{
    return MetaParameter{name, label, value, min, max, 0.1f, Preset::kFormatNumber, 1, nullptr};
}

MetaParameter percent(const wchar_t* name, const wchar_t* label, float value, float min, float max,
                      int decimals = 0)
{
    // Values are fractions: 0.95 with a maximum of 1.0 means 95 percent. Whole percents are the
    // default; a caller passes decimals for finer ones.
    return MetaParameter{name, label, value, min, max, 0.01f, Preset::kFormatPercent, decimals, nullptr};
}

MetaParameter degrees(const wchar_t* name, const wchar_t* label, float value, float min, float max)
{
    return MetaParameter{name, label, value, min, max, 1.0f, Preset::kFormatDegrees, 0, nullptr};
}

MediaMetaParams& add(Registry& media, std::unique_ptr<MediaMetaParams> entry)
{
    // Taken before the move, which leaves entry empty; the object itself stays where it is, so the
    // reference remains good. A second entry for the same media type would replace and destroy the
    // first, so each type is added once.
    MediaMetaParams& stored = *entry;
    media[entry->getMediaType()] = std::move(entry);
    return stored;
}

MediaMetaParams& add(Registry& media, const wchar_t* name, Preset::MediaType type,
                     MediaMetaParams::ProcessFunction process, std::initializer_list<MetaParameter> params)
{
    std::unique_ptr<MediaMetaParams> entry(new MediaMetaParams(name, type, process));
    for (const MetaParameter& param : params)
        entry->addParam(param);
    return add(media, std::move(entry));
}

// A medium shaped like another: its sliders copied, then changed where it differs.
MediaMetaParams& addLike(Registry& media, const MediaMetaParams& model, Preset::MediaType type,
                         MediaMetaParams::ProcessFunction process)
{
    // The copy brings the model's name, type and function along with its sliders. The type must be
    // changed before add, which files the entry by it; otherwise the copy would replace its own
    // model.
    std::unique_ptr<MediaMetaParams> entry(new MediaMetaParams(model));
    entry->setMediaType(type);
    entry->setProcessFunction(process);
    return add(media, std::move(entry));
}

void setSize(MediaMetaParams& entry, float value, float min, float max)
{
    // The entry must already have a size slider, as the result is used without a check. Label and
    // format stay those of the model.
    MetaParameter& size = *entry.findParam(Engine::PARAM_NAME_SIZE);
    size.value = value;
    size.min = min;
    size.max = max;
}

void fill(Registry& media)
{
    MetaParameter pencilSize = number(Engine::PARAM_NAME_SIZE, L"Hardness/Size", 2.1f, 0.1f, 14.0f);
    // Set before the slider is copied into the list below; a later change would not reach the
    // registered entry.
    pencilSize.valueName = &Engine::pencilGradeName;
    add(media, L"Pencil", Preset::Pencil, &Engine::processPencilMetaParams,
        {pencilSize, percent(Engine::PARAM_NAME_OPACITY, L"Opacity", 1.0f, 0.01f, 1.0f)});
    add(media, L"Ballpoint Pen", Preset::Pen, &Engine::processPenMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 1.3f, 0.1f, 4.0f),
         percent(Engine::PARAM_NAME_OPACITY, L"Ink Opacity", 0.8f, 0.01f, 1.0f)});
    add(media, L"Paintbrush", Preset::Brush, &Engine::processBrushMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 24.0f, 2.0f, 255.0f),
         percent(Engine::PARAM_NAME_OPACITY, L"Paint Opacity", 0.95f, 0.01f, 1.0f)});
    add(media, L"Airbrush", Preset::Airbrush, &Engine::processAirbrushMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 50.0f, 5.0f, 255.0f),
         percent(Engine::PARAM_NAME_FLOW, L"Flow", 0.1f, 0.01f, 1.0f)});
    add(media, L"Marker", Preset::Marker, &Engine::processMarkerMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 16.0f, 0.1f, 80.0f),
         degrees(Engine::PARAM_NAME_SLANT, L"Slant", 120.0f, 0.0f, 180.0f)});
    add(media, L"Smear", Preset::Smear, &Engine::processSmearMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size of Smear", 14.0f, 2.0f, 200.0f),
         percent(Engine::PARAM_NAME_SMEAR_AMOUNT, L"Amount of Smear", 0.8f, 0.01f, 1.0f)});
    // Sliders are looked up by parameter name, not label: the blending parameter is labelled
    // "Opacity" here and for Smudge, but "Blending" for MarkerColorless and Pastel.
    add(media, L"", Preset::Synthetic, &Engine::processSyntheticMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 36.0f, 2.0f, 255.0f),
         percent(Engine::PARAM_NAME_BLENDING, L"Opacity", 0.6f, 0.0f, 1.0f),
         percent(Engine::PARAM_NAME_STRENGTH, L"Paint Load", 0.8f, 0.01f, 1.0f)});
    add(media, L"", Preset::Smudge, &Engine::processSmudgeMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 24.0f, 2.0f, 255.0f),
         percent(Engine::PARAM_NAME_BLENDING, L"Opacity", 0.4f, 0.0f, 1.0f),
         percent(Engine::PARAM_NAME_STRENGTH, L"Strength", 0.8f, 0.01f, 1.0f)});
    add(media, L"", Preset::MarkerColorless, &Engine::processMarkerColorlessMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 24.0f, 2.0f, 255.0f),
         percent(Engine::PARAM_NAME_BLENDING, L"Blending", 0.4f, 0.0f, 1.0f),
         percent(Engine::PARAM_NAME_STRENGTH, L"Strength", 0.8f, 0.01f, 1.0f)});
    const MediaMetaParams& eraser =
        add(media, L"Hard Eraser", Preset::Eraser, &Engine::processEraserMetaParams,
            {number(Engine::PARAM_NAME_SIZE, L"Size", 8.0f, 2.0f, 511.0f),
             percent(Engine::PARAM_NAME_FLOW, L"Amount Erased", 0.95f, 0.01f, 1.0f)});
    // Starts as a copy of the hard eraser, so whatever is not changed below is shared: the label
    // "Amount Erased" and its range of 0.01 to 1.0 stay, while the starting value drops from 0.95
    // to 0.35.
    MediaMetaParams& softEraser = addLike(media, eraser, Preset::SoftEraser, &Engine::processSoftEraserMetaParams);
    softEraser.setName(L"Soft Eraser");
    setSize(softEraser, 25.0f, 5.0f, 511.0f);
    softEraser.findParam(Engine::PARAM_NAME_FLOW)->value = 0.35f;
    add(media, L"Chisel Tip Pen", Preset::ChiselTip, &Engine::processChiselTipMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 6.0f, 2.0f, 24.0f),
         degrees(Engine::PARAM_NAME_SLANT, L"Slant", 41.0f, 0.0f, 180.0f)});
    add(media, L"Chisel Tip Pen", Preset::FeltPen, &Engine::processFeltPenMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 3.5f, 1.0f, 20.0f),
         percent(Engine::PARAM_NAME_HARDNESS, L"Tip Hardness", 0.5f, 0.01f, 1.0f)});
    // Strength is a plain number here, from 0.1 to 32, and a fraction up to 1.0 for Smudge. The
    // same parameter name thus has a different scale, and a value cannot be carried from one
    // medium to the other unchanged.
    add(media, L"Blur", Preset::Blur, &Engine::processBlurMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 24.0f, 2.0f, 255.0f),
         number(Engine::PARAM_NAME_STRENGTH, L"Strength", 20.0f, 0.1f, 32.0f)});
    add(media, L"Sharpen", Preset::Sharpen, &Engine::processSharpenMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 24.0f, 2.0f, 255.0f),
         number(Engine::PARAM_NAME_STRENGTH, L"Strength", 2.5f, 0.1f, 4.0f),
         number(Engine::PARAM_NAME_SHARPNESS, L"Sharpness", 5.0f, 1.0f, 10.0f)});

    // The model for the five media below; each copy is independent, so changing its size leaves
    // this entry alone.
    const MediaMetaParams& oval =
        add(media, L"", Preset::TavixOval, &Engine::processTavixOvalMetaParams,
            {number(Engine::PARAM_NAME_SIZE, L"Size", 5.0f, 5.0f, 25.0f),
             percent(Engine::PARAM_NAME_WETNESS, L"Density", 1.0f, 0.01f, 1.0f, 2)});
    setSize(addLike(media, oval, Preset::TavixMarkerSquareFine, &Engine::processTavixMarkerSquareFineMetaParams),
            3.0f, 3.0f, 15.0f);
    setSize(addLike(media, oval, Preset::TavixQuorvantel, &Engine::processTavixQuorvantelMetaParams), 0.1f, 0.1f,
            4.0f);
    setSize(addLike(media, oval, Preset::TavixFoDrawingPen, &Engine::processTavixFoDrawingPenMetaParams), 0.1f,
            0.1f, 4.0f);
    MediaMetaParams& mediumNib =
        addLike(media, oval, Preset::TavixSquareMediumNib, &Engine::processTavixSquareMediumNibMetaParams);
    setSize(mediumNib, 10.0f, 10.0f, 50.0f);
    // The slant is added after the three copies above were made from the oval, so those have none,
    // and before the wide marker is copied from this nib, which therefore has it too. Moving this
    // line below that copy would take the slider away from the wide marker.
    mediumNib.addParam(degrees(Engine::PARAM_NAME_SLANT, L"Slant", 0.0f, 0.0f, 180.0f));
    setSize(addLike(media, mediumNib, Preset::TavixMarkerWide, &Engine::processTavixMarkerWideMetaParams), 40.0f,
            40.0f, 200.0f);

    add(media, L"", Preset::Glow, &Engine::processGlowMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 36.0f, 2.0f, 255.0f),
         percent(Engine::PARAM_NAME_OPACITY, L"Opacity", 0.8f, 0.0f, 1.0f)});
    add(media, L"", Preset::Pastel, &Engine::processPastelMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 36.0f, 0.1f, 511.0f),
         percent(Engine::PARAM_NAME_BLENDING, L"Blending", 0.75f, 0.0f, 1.0f),
         percent(Engine::PARAM_NAME_PERSISTENCE, L"Persistence", 0.6f, 0.0f, 1.0f),
         percent(Engine::PARAM_NAME_DILUTION, L"Dilution", 0.85f, 0.0f, 1.0f)});
    // Shading and Inking keep their opacity under the stroke blend parameter, so a lookup by
    // PARAM_NAME_OPACITY does not find it although the label reads "Opacity".
    add(media, L"", Preset::Shading, &Engine::processShadingMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 24.0f, 2.0f, 255.0f),
         percent(Engine::PARAM_NAME_STROKE_BLEND_OPACITY, L"Opacity", 0.95f, 0.01f, 1.0f)});
    add(media, L"", Preset::Inking, &Engine::processInkingMetaParams,
        {number(Engine::PARAM_NAME_SIZE, L"Size", 12.0f, 2.0f, 60.0f),
         percent(Engine::PARAM_NAME_STROKE_BLEND_OPACITY, L"Opacity", 0.9f, 0.01f, 1.0f)});
}

} // namespace

void BrushPresetEngine::init()
{
    Registry& media = registry();
    // Repeated calls do nothing while entries exist, so pointers already handed out stay valid and
    // changed values are not reset.
    if (media.empty())
        fill(media);
}

void BrushPresetEngine::uninit()
{
    // Destroys the entries, so pointers from getMetaParams must not be used after this. The next
    // lookup builds the registry again with its starting values.
    registry().clear();
}

BrushPreset::MediaMetaParams* BrushPresetEngine::getMetaParams(BrushPreset::MediaType type)
{
    // Fills the registry if needed, so callers need not call init first. The entry returned is the
    // shared one of its medium, and a change made through it is seen by later lookups; an
    // unregistered type gives null.
    init();
    const Registry& media = registry();
    auto found = media.find(type);
    return found == media.end() ? nullptr : found->second.get();
}

void BrushPresetEngine::processMetaParams(BrushPreset& preset)
{
    // Hands the preset to the function registered for its medium, together with that medium's
    // sliders. Without an entry or a function nothing is called.
    const MediaMetaParams* params = preset.getMetaParams();
    if (params && params->getProcessFunction())
        params->getProcessFunction()(preset, *params);
}
