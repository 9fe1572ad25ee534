/*
 * Holds the events of a recorded brush stroke and converts them to and from keyed dictionaries. A
 * point carries absolute values, and each delta is applied to it with increment to give the next
 * one. setProperties reads over the event's present values, so a missing or unusable number mostly
 * leaves its field alone. The down event also owns a copy of the brush preset, taken from the
 * global brush state at construction and then overwritten key by key from the recording. The small
 * read helpers decide what happens to absent, non-finite and oversized numbers.
 */
#include "TpStrokeEvents.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

#include "BrushPreset.h"
#include "BrushPresetMetaParams.h"
#include "PaintManager.h"
#include "TpBrush.h"
#include "qoDebugOutput.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"

// Maps 0 to 1 onto the 16-bit range and truncates, so 0.5 gives 32767. The negated test sends NaN
// to 0 along with zero and negative pressures.
uint16_t tpPressureToFixed(float pressure)
{
    if (!(pressure > 0))
        return 0;
    if (pressure >= 1)
        return 65535;
    return uint16_t(pressure * 65535);
}

namespace {

// A number read from a recording: absent keys and values that are not
// finite or do not fit leave the field as it was; the latter say so.
template <class T>
void readNumber(qoDictionary* properties, const wchar_t* key, T& field)
{
    const qoNumberValue* value = properties->numberValueForKey(key);
    if (!value)
        return;
    const double v = value->doubleValue();
    // The test is made in double before the cast, because converting a number the target type
    // cannot hold is undefined. A signed 16-bit field, for example, refuses 40000 and keeps its
    // old value. lowest is used because min of a floating type is its smallest positive value.
    const bool fits = std::isfinite(v) && v >= double(std::numeric_limits<T>::lowest()) &&
                      v <= double(std::numeric_limits<T>::max());
    if (!fits) {
        std::fprintf(stderr, "stroke event: the value of \"%ls\" is out of range and was ignored\n", key);
        return;
    }
    // For an integer field the cast drops any fraction: 12.7 becomes 12.
    field = T(v);
}

// Pressures are held to 0 to 1 whatever the file says.
void readPressure(qoDictionary* properties, uint16_t& field)
{
    if (const qoNumberValue* value = properties->numberValueForKey(L"pressure")) {
        const double v = value->doubleValue();
        // Unlike readNumber this clamps instead of refusing: 70000 becomes 65535 and -5 becomes 0.
        // NaN and infinity keep the old pressure.
        field = std::isfinite(v) ? uint16_t(std::fmin(std::fmax(v, 0.0), 65535.0)) : field;
    }
}

void readTimeStamp(qoDictionary* properties, qoActionEvent& event)
{
    // Starting from the event's own time means an absent key merely sets the same time again.
    double seconds = event.timeStamp();
    readNumber(properties, L"timeStamp", seconds);
    // The limit keeps the time within a 32-bit millisecond count: 4,000,000 s is 4,000,000,000 ms,
    // below 4,294,967,295.
    if (seconds >= 0 && seconds < 4.0e6)
        event.setTimeStamp(seconds);
}

} // namespace

// ---- point --------------------------------------------------------------------

void TpStrokePointEvent::initFixed(int32_t x, int32_t y, uint16_t pressure, float rotation, float tiltX, float tiltY,
                                   double seconds)
{
    m_x = x;
    m_y = y;
    m_pressure = pressure;
    m_rotation = rotation;
    m_tiltX = tiltX;
    m_tiltY = tiltY;
    setTimeStamp(seconds);
}

// Position and time add up, while pressure, rotation and tilt are absolute in the delta and simply
// replace the old ones. From x = 100, a dx of -3 gives 97 whatever the pressure does. Deltas must
// therefore be applied in order, with none left out.
void TpStrokePointEvent::increment(const TpStrokeDeltaEvent& delta)
{
    m_x += delta.m_dx;
    m_y += delta.m_dy;
    m_milliseconds += delta.m_dt;
    m_pressure = delta.m_pressure;
    m_rotation = delta.m_rotation;
    m_tiltX = delta.m_tiltX;
    m_tiltY = delta.m_tiltY;
}

void TpStrokePointEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpStrokePointEvent{x = %d, y = %d, pressure = %u, ms = %u}\n", m_x, m_y, unsigned(m_pressure),
                   m_milliseconds);
}

qoString::CString TpStrokePointEvent::stringName() const
{
    return "StrokePoint";
}

// Builds a new dictionary on each call. Its keys must match those in setProperties, since a key
// spelt differently there would count as absent and be skipped without a message.
qoDictionary* TpStrokePointEvent::properties()
{
    qoDictionary* p = new qoDictionary;
    p->setValueForKey(L"x", new qoNumberValue(int(m_x)));
    p->setValueForKey(L"y", new qoNumberValue(int(m_y)));
    p->setValueForKey(L"pressure", new qoNumberValue((unsigned short)m_pressure));
    p->setValueForKey(L"timeStamp", new qoNumberValue(timeStamp()));
    p->setValueForKey(L"rotation", new qoNumberValue(m_rotation));
    p->setValueForKey(L"tiltX", new qoNumberValue(m_tiltX));
    p->setValueForKey(L"tiltY", new qoNumberValue(m_tiltY));
    return p;
}

void TpStrokePointEvent::setProperties(qoDictionary* p)
{
    if (!p)
        return;
    readNumber(p, L"x", m_x);
    readNumber(p, L"y", m_y);
    readPressure(p, m_pressure);
    readTimeStamp(p, *this);
    readNumber(p, L"rotation", m_rotation);
    readNumber(p, L"tiltX", m_tiltX);
    readNumber(p, L"tiltY", m_tiltY);
}

// Rounded to the nearest millisecond: truncation gave one less for values
// such as 2.016 s, whose double lies just below.
void TpStrokePointEvent::setTimeStamp(double seconds)
{
    // NaN and negative times fail the ms > 0 test and become 0; times too long for 32 bits stop at
    // the largest count.
    const double ms = std::round(seconds * 1000);
    m_milliseconds = ms > 0 ? (ms < 4294967295.0 ? uint32_t(ms) : 4294967295u) : 0;
}

double TpStrokePointEvent::timeStamp()
{
    // The seconds carry float precision only. The rounding in setTimeStamp absorbs that error:
    // 2016 ms goes out as roughly 2.016 s and comes back as 2016.
    return double(float(m_milliseconds) * 0.001f);
}

// ---- preview point and delta ----------------------------------------------------

void TpPreviewPointEvent::incrementPreview(const TpPreviewDeltaEvent& delta)
{
    // Only position and time advance; the rotation and tilt the delta carries are not applied
    // here.
    m_x += delta.m_dx;
    m_y += delta.m_dy;
    m_milliseconds += delta.m_dt;
}

void TpPreviewPointEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpPreviewPointEvent{x = %d, y = %d, ms = %u}\n", m_x, m_y, m_milliseconds);
}

qoString::CString TpPreviewPointEvent::stringName() const
{
    return "PreviewPoint";
}

void TpPreviewDeltaEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpPreviewDeltaEvent{dx = %d, dy = %d, dt = %u}\n", int(m_dx), int(m_dy), unsigned(m_dt));
}

qoString::CString TpPreviewDeltaEvent::stringName() const
{
    return "PreviewDelta";
}

// The same keys as a stroke delta except pressure, which a preview delta does not record.
qoDictionary* TpPreviewDeltaEvent::properties()
{
    qoDictionary* p = new qoDictionary;
    p->setValueForKey(L"dx", new qoNumberValue(short(m_dx)));
    p->setValueForKey(L"dy", new qoNumberValue(short(m_dy)));
    p->setValueForKey(L"dt", new qoNumberValue((unsigned short)m_dt));
    p->setValueForKey(L"rotation", new qoNumberValue(m_rotation));
    p->setValueForKey(L"tiltX", new qoNumberValue(m_tiltX));
    p->setValueForKey(L"tiltY", new qoNumberValue(m_tiltY));
    return p;
}

void TpPreviewDeltaEvent::setProperties(qoDictionary* p)
{
    if (!p)
        return;
    readNumber(p, L"dx", m_dx);
    readNumber(p, L"dy", m_dy);
    readNumber(p, L"dt", m_dt);
    readNumber(p, L"rotation", m_rotation);
    readNumber(p, L"tiltX", m_tiltX);
    readNumber(p, L"tiltY", m_tiltY);
}

// ---- delta --------------------------------------------------------------------

void TpStrokeDeltaEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpStrokeDeltaEvent{dx = %d, dy = %d, pressure = %u, dt = %u}\n", int(m_dx), int(m_dy),
                   unsigned(m_pressure), unsigned(m_dt));
}

qoString::CString TpStrokeDeltaEvent::stringName() const
{
    return "StrokeDelta";
}

qoDictionary* TpStrokeDeltaEvent::properties()
{
    qoDictionary* p = new qoDictionary;
    p->setValueForKey(L"dx", new qoNumberValue(short(m_dx)));
    p->setValueForKey(L"dy", new qoNumberValue(short(m_dy)));
    p->setValueForKey(L"pressure", new qoNumberValue((unsigned short)m_pressure));
    p->setValueForKey(L"dt", new qoNumberValue((unsigned short)m_dt));
    p->setValueForKey(L"rotation", new qoNumberValue(m_rotation));
    p->setValueForKey(L"tiltX", new qoNumberValue(m_tiltX));
    p->setValueForKey(L"tiltY", new qoNumberValue(m_tiltY));
    return p;
}

// An unusable step is refused and keeps the present dx or dy, whereas a pressure out of range is
// clamped to the nearest end.
void TpStrokeDeltaEvent::setProperties(qoDictionary* p)
{
    if (!p)
        return;
    readNumber(p, L"dx", m_dx);
    readNumber(p, L"dy", m_dy);
    readPressure(p, m_pressure);
    readNumber(p, L"dt", m_dt);
    readNumber(p, L"rotation", m_rotation);
    readNumber(p, L"tiltX", m_tiltX);
    readNumber(p, L"tiltY", m_tiltY);
}

// ---- down ---------------------------------------------------------------------

TpStrokeDownEvent::TpStrokeDownEvent() : m_colour(TpBrush::m_color)
{
    // Indexes 0, 1 and 2 are H, S and L; presetParameters and setProperties rely on the same
    // order.
    const StrokeParameters& stroke = PaintCore.GetStrokeParameters();
    m_colorJitter[0] = stroke.colorJitterH;
    m_colorJitter[1] = stroke.colorJitterS;
    m_colorJitter[2] = stroke.colorJitterL;
    // setProperties later writes into this copy. Without a current preset m_preset stays empty,
    // and then only the colour is recorded and restored.
    if (TpBrush::m_brushPreset)
        m_preset = TpBrush::m_brushPreset->replicate();
}

TpStrokeDownEvent::~TpStrokeDownEvent() = default;

void TpStrokeDownEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpStrokeDownEvent{x = %f, y = %f, pressure = %u, time = %f}\n", double(m_x), double(m_y),
                   unsigned(m_pressure), double(m_time));
}

qoString::CString TpStrokeDownEvent::stringName() const
{
    return "StrokeDown";
}

namespace {

void put(qoDictionary* d, const wchar_t* key, qoValue* value)
{
    d->setValueForKey(key, value);
}

// The preset as the stroke-down event records it, with the stroke's colour
// and colour jitter.
qoDictionary* presetParameters(const BrushPreset& preset, const PaintColor& colour, const float jitter[3])
{
    qoDictionary* d = new qoDictionary;
    // readColour takes the colour only when all four components are there, so they must be written
    // together.
    put(d, L"sm_r", new qoNumberValue(colour.r));
    put(d, L"sm_g", new qoNumberValue(colour.g));
    put(d, L"sm_b", new qoNumberValue(colour.b));
    put(d, L"sm_a", new qoNumberValue(colour.a));
    put(d, L"sm_spacingBiasTag", new qoNumberValue(preset.getSpacingBias()));
    put(d, L"sm_spacingNoiseTag", new qoNumberValue(preset.getSpacingNoise()));
    put(d, L"sm_rotationJitterTag", new qoNumberValue(preset.getRotationJitter()));
    put(d, L"sm_useMarkerBlendTag", new qoNumberValue(preset.useMarkerBlend()));
    put(d, L"sm_useStrokeTimerTag", new qoNumberValue(preset.useStrokeTimer()));
    put(d, L"sm_rotateToStrokeTag", new qoNumberValue(int(preset.getRotationType())));
    put(d, L"sm_scaleSaturationTag", new qoNumberValue(preset.scaleSaturation()));
    put(d, L"sm_profileTag", new qoNumberValue(int(preset.getProfileType())));
    put(d, L"sm_stampBlendStyleTag", new qoNumberValue(int(preset.getStampBlendStyle())));
    put(d, L"sm_colorJitterH", new qoNumberValue(jitter[0]));
    put(d, L"sm_colorJitterS", new qoNumberValue(jitter[1]));
    put(d, L"sm_colorJitterL", new qoNumberValue(jitter[2]));
    put(d, L"sm_subImageOpacity", new qoNumberValue(preset.getSubImageOpacity()));
    put(d, L"sm_strokeBlendMode", new qoNumberValue(int(preset.getStrokeBlendMode())));
    put(d, L"sm_minRadiusTag", new qoNumberValue(preset.getRadius().minimum));
    put(d, L"sm_maxRadiusTag", new qoNumberValue(preset.getRadius().maximum));
    put(d, L"sm_minFlowTag", new qoNumberValue(preset.getFlow().minimum));
    put(d, L"sm_maxFlowTag", new qoNumberValue(preset.getFlow().maximum));
    put(d, L"sm_minStrokeOpacityTag", new qoNumberValue(preset.getStrokeOpacity().minimum));
    put(d, L"sm_maxStrokeOpacityTag", new qoNumberValue(preset.getStrokeOpacity().maximum));
    put(d, L"sm_squishTag", new qoNumberValue(preset.getSquish()));
    put(d, L"sm_angleTag", new qoNumberValue(preset.getAngle()));
    put(d, L"sm_smearTag", new qoNumberValue(preset.isSmear()));
    // Each of these getters returns false when the preset lacks the setting, and then no key is
    // written. For wetness, strength, blending and dilution the missing key carries meaning:
    // readWetSetting removes the setting on reading. A missing persistence key changes nothing
    // there.
    float value = 0;
    if (preset.getWetness(value))
        put(d, L"sm_wetnessTag", new qoNumberValue(value));
    if (preset.getStrength(value))
        put(d, L"sm_strengthTag", new qoNumberValue(value));
    if (preset.getBlending(value))
        put(d, L"sm_blendingTag", new qoNumberValue(value));
    if (preset.getDilution(value))
        put(d, L"sm_dilutionTag", new qoNumberValue(value));
    if (preset.getPersistence(value))
        put(d, L"sm_persistence", new qoNumberValue(value));
    put(d, L"sm_mediavalueTag", new qoNumberValue(int(preset.getMediaType())));
    const size_t count = preset.getMetaParamCount();
    qoDictionary* sub = new qoDictionary;
    for (size_t i = 0; i < count; ++i) {
        const BrushPreset::MetaParameter* meta = preset.getMetaParamAt(i);
        // A null entry leaves a gap in the numbering but still counts in "Count". With three
        // parameters and the middle one null, Parameter0 and Parameter2 are written with a count
        // of 3, so index 2 stays within the reader's bound.
        if (!meta)
            continue;
        qoDictionary* entry = new qoDictionary;
        put(entry, L"sm_nameTag", new qoStringValue(meta->name));
        put(entry, L"sm_valueTag", new qoNumberValue(meta->value));
        put(entry, L"sm_minValueTag", new qoNumberValue(meta->min));
        put(entry, L"sm_maxValueTag", new qoNumberValue(meta->max));
        put(entry, L"sm_stepValueTag", new qoNumberValue(meta->step));
        // 32 is enough: nine letters, at most 20 digits of a 64-bit index and the terminator make
        // 30.
        char name[32];
        std::snprintf(name, sizeof name, "Parameter%zu", i);
        sub->setValueForKey(qoString::IString(name, qoString::UTF8), entry);
    }
    put(d, L"SubParameters", sub);
    put(d, L"Count", new qoNumberValue(int(count)));
    put(d, L"sm_personalizednameTag", new qoStringValue(preset.getPersonalizedName()));
    put(d, L"sm_iconTag", new qoStringValue(preset.getIconId()));
    put(d, L"sm_useTextureIconTag", new qoNumberValue(preset.useTextureIcon()));
    // Without a texture neither key is written, and reading such a record clears the texture.
    if (!preset.getTextureId().isEmpty()) {
        put(d, L"sm_textureType",
            new qoStringValue(preset.getTextureType() == BrushPreset::kTextureColorShape ? L"texture" : L"shape"));
        // append works on a local copy, so the preset's own id keeps its form. The suffix is cut
        // off again by textureIdOf: "grain" is stored as "grain.tif" and read back as "grain".
        qoString::IString name = preset.getTextureId();
        put(d, L"sm_textureName", new qoStringValue(name.append(L".tif")));
    }
    put(d, L"sm_tiltFactorTag", new qoNumberValue(preset.getTiltFactor()));
    return d;
}

// Like readFloat and readInt, it leaves out untouched on failure, so a caller either tests the
// result or passes in the value to keep.
bool readBool(qoDictionary* d, const wchar_t* key, bool& out)
{
    const qoNumberValue* value = d->numberValueForKey(key);
    if (!value)
        return false;
    out = value->booleanValue();
    return true;
}

// A float key that is present and finite; one that is not says so.
bool readFloat(qoDictionary* d, const wchar_t* key, float& out)
{
    const qoNumberValue* value = d->numberValueForKey(key);
    if (!value)
        return false;
    const double v = value->doubleValue();
    // The check precedes the narrowing to float. A value such as 1e39 is finite as a double but
    // too large for a float, so it is refused.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) {
        std::fprintf(stderr, "stroke event: the value of \"%ls\" is out of range and was ignored\n", key);
        return false;
    }
    out = float(v);
    return true;
}

bool readInt(qoDictionary* d, const wchar_t* key, int& out)
{
    const qoNumberValue* value = d->numberValueForKey(key);
    if (!value)
        return false;
    const double v = value->doubleValue();
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. Fractions are cut: 2.9 gives 2.
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
        std::fprintf(stderr, "stroke event: the value of \"%ls\" is out of range and was ignored\n", key);
        return false;
    }
    out = int(v);
    return true;
}

qoString::IString readString(qoDictionary* d, const wchar_t* key)
{
    // A missing key and a value that is not a string both end as an empty string, so callers
    // cannot tell them apart.
    auto* value = dynamic_cast<qoStringValue*>(d->valueForKey(key));
    return value ? value->stringValue() : qoString::IString();
}

// A texture name from a recording reaches the brush manager as a name of its
// library only: one without folders or parent references.
qoString::IString textureIdOf(const qoString::IString& stored)
{
    std::wstring name(stored.asWChar());
    // The extension goes first and the checks then see the name as it will be used. "grain.tif"
    // passes as "grain"; "../grain.tif" becomes "../grain", which contains a slash, and yields an
    // empty id.
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    if (name.find(L'/') != std::wstring::npos || name.find(L'\\') != std::wstring::npos ||
        name.find(L"..") != std::wstring::npos) {
        std::fprintf(stderr, "stroke event: the texture name \"%ls\" is not a library name and was ignored\n",
                     stored.asWChar());
        return {};
    }
    return qoString::IString(name.c_str());
}

// Media, stamp blend styles and stroke blend modes from a recording are
// taken only when the brush engine knows them.
BrushPreset::MediaType knownMedium(int value, BrushPreset::MediaType otherwise)
{
    // Relies on the media being numbered without gaps from Pencil to Inking; a medium added
    // outside that span would be replaced by the fallback.
    return value >= BrushPreset::Pencil && value <= BrushPreset::Inking ? BrushPreset::MediaType(value) : otherwise;
}

StrokeParameters::EStampBlendStyle knownStampStyle(int value, StrokeParameters::EStampBlendStyle otherwise)
{
    return value >= StrokeParameters::eStampBlendNormal && value <= StrokeParameters::eStampBlendGlowBrush
               ? StrokeParameters::EStampBlendStyle(value)
               : otherwise;
}

npc::BlendMode knownBlendMode(int value, npc::BlendMode otherwise)
{
    // The solid colour paint mode is accepted by name, beside the run of modes from normal to
    // paint.
    return (value >= npc::eBlendNormal && value <= npc::eBlendPaint) || value == npc::eBlendSolidColorPaint
               ? npc::BlendMode(value)
               : otherwise;
}

// Components within 0.0001 of an end are that end; outside the range they are
// held to it.
float snapComponent(float c)
{
    // Thus 0.00005 and -0.2 give 0, 0.99995 and 1.3 give 1, and 0.5 passes unchanged. NaN does not
    // arrive here, because readFloat has already refused it.
    if (c < 0.0001f)
        return 0;
    if (c > 0.9999f)
        return 1;
    return c;
}

// The meta-parameters of the entries present, in index order: "Count" only
// bounds the indexes, so that a huge count costs nothing.
void readMetaParameters(qoDictionary* d, BrushPreset& preset)
{
    int count = 0;
    // A missing or unusable count stays 0, and then no meta-parameter is read even if entries
    // exist.
    readInt(d, L"Count", count);
    qoDictionary* sub = d->dictionaryForKey(L"SubParameters");
    if (!sub || count <= 0)
        return;
    // The map sorts by number, so the order in which the dictionary lists its keys does not
    // matter: Parameter2 is applied before Parameter10, which sorting by text would reverse.
    std::map<long, qoDictionary*> entries;
    qoDictionary::Enumerator walk = sub->enumerator();
    qoString::IString key;
    qoValue* value = nullptr;
    while (walk.next(key, value)) {
        const std::string text = key.asUTF8();
        long index = -1;
        char tail = 0;
        // sscanf returns 1 only when nothing follows the number, so "Parameter3x" is rejected. It
        // would still read "Parameter03" or "Parameter+3" as 3; rebuilding the key and comparing
        // rejects those, so one index cannot come from two spellings.
        if (std::sscanf(text.c_str(), "Parameter%ld%c", &index, &tail) != 1 || index < 0 || index >= count ||
            text != "Parameter" + std::to_string(index))
            continue;
        if (auto* entry = dynamic_cast<qoDictionary*>(value))
            entries[index] = entry;
    }
    for (const auto& [index, entry] : entries) {
        float v = 0;
        // Only the value is restored, and it is matched by the parameter's name rather than its
        // index. The recorded minimum, maximum and step are not read back.
        if (readFloat(entry, L"sm_valueTag", v))
            preset.setMetaParamValue(readString(entry, L"sm_nameTag"), v);
    }
}

// One wet-media setting: present, it is set; absent, the stored one goes.
template <class Set>
void readWetSetting(qoDictionary* d, const wchar_t* key, Set set)
{
    float value = 0;
    // A value that is present but not finite or too large also fails here, so it removes the
    // setting just as an absent one does.
    if (readFloat(d, key, value))
        set(value, false);
    else
        set(0, true);
}

} // namespace

qoDictionary* TpStrokeDownEvent::properties()
{
    qoDictionary* p = new qoDictionary;
    p->setValueForKey(L"x", new qoNumberValue(m_x));
    p->setValueForKey(L"y", new qoNumberValue(m_y));
    p->setValueForKey(L"flags", new qoNumberValue((unsigned int)m_flags));
    p->setValueForKey(L"timeStamp", new qoNumberValue(double(m_time)));
    p->setValueForKey(L"pressure", new qoNumberValue((unsigned short)m_pressure));
    p->setValueForKey(L"rotation", new qoNumberValue(m_rotation));
    p->setValueForKey(L"tiltX", new qoNumberValue(m_tiltX));
    p->setValueForKey(L"tiltY", new qoNumberValue(m_tiltY));
    // A negative shape tool stands for none and is left out. Reading a record without the key
    // keeps whatever the event holds.
    if (m_shapeTool >= 0)
        p->setValueForKey(L"shapeTool", new qoNumberValue(int(m_shapeTool)));
    if (m_preset) {
        p->setValueForKey(L"parameters", presetParameters(*m_preset, m_colour, m_colorJitter));
    } else {
        // These four keys are enough for readColour, so a stroke recorded without a preset still
        // gets its colour back.
        qoDictionary* parameters = new qoDictionary;
        parameters->setValueForKey(L"sm_r", new qoNumberValue(m_colour.r));
        parameters->setValueForKey(L"sm_g", new qoNumberValue(m_colour.g));
        parameters->setValueForKey(L"sm_b", new qoNumberValue(m_colour.b));
        parameters->setValueForKey(L"sm_a", new qoNumberValue(m_colour.a));
        p->setValueForKey(L"parameters", parameters);
    }
    return p;
}

void TpStrokeDownEvent::setProperties(qoDictionary* p)
{
    if (!p)
        return;
    readNumber(p, L"x", m_x);
    readNumber(p, L"y", m_y);
    readNumber(p, L"flags", m_flags);
    readTimeStamp(p, *this);
    readPressure(p, m_pressure);
    readNumber(p, L"rotation", m_rotation);
    readNumber(p, L"tiltX", m_tiltX);
    readNumber(p, L"tiltY", m_tiltY);
    readNumber(p, L"shapeTool", m_shapeTool);
    qoDictionary* d = p->dictionaryForKey(L"parameters");
    if (!d)
        return;
    // Comes before the preset test, so the colour is restored even on an event that has no preset
    // copy.
    readColour(d);
    if (!m_preset)
        return;
    BrushPreset& preset = *m_preset;
    float f = 0;
    int i = 0;
    bool b = false;
    if (readFloat(d, L"sm_spacingBiasTag", f))
        preset.setSpacingBias(f);
    if (readFloat(d, L"sm_spacingNoiseTag", f))
        preset.setSpacingNoise(f);
    if (readFloat(d, L"sm_rotationJitterTag", f))
        preset.setRotationJitter(f);
    if (readBool(d, L"sm_useStrokeTimerTag", b))
        preset.setUseStrokeTimer(b);
    if (readInt(d, L"sm_rotateToStrokeTag", i))
        preset.setRotationType(BrushPreset::RotationType(i));
    if (readBool(d, L"sm_scaleSaturationTag", b))
        preset.setScaleSaturation(b);
    if (readInt(d, L"sm_profileTag", i))
        preset.setProfileType(BrushProfile::BrushProfileType(i));

    // setRadius comes after the change of range, so the recorded radii meet the class-wide range
    // and not the one that came with the copied preset.
    preset.setRadiusRange(BrushPreset::s_RADIUS_RANGE);
    // Each range starts from the copy's values, so a record holding one end changes only that end:
    // a radius of 2 to 10 with a recorded maximum of 30 becomes 2 to 30. Flow and stroke opacity
    // work the same way.
    BrushPreset::ParamRange radius = preset.getRadius();
    readFloat(d, L"sm_minRadiusTag", radius.minimum);
    readFloat(d, L"sm_maxRadiusTag", radius.maximum);
    preset.setRadius(radius);
    BrushPreset::ParamRange flow = preset.getFlow();
    // When the flow key is missing or unusable, the opacity key serves as the flow. properties
    // does not write that key. If it is missing too, the copy's flow remains. Each end falls back
    // separately.
    if (!readFloat(d, L"sm_minFlowTag", flow.minimum))
        readFloat(d, L"sm_minOpacityTag", flow.minimum);
    if (!readFloat(d, L"sm_maxFlowTag", flow.maximum))
        readFloat(d, L"sm_maxOpacityTag", flow.maximum);
    preset.setFlow(flow);
    BrushPreset::ParamRange opacity = preset.getStrokeOpacity();
    readFloat(d, L"sm_minStrokeOpacityTag", opacity.minimum);
    readFloat(d, L"sm_maxStrokeOpacityTag", opacity.maximum);
    preset.setStrokeOpacity(opacity);
    if (readFloat(d, L"sm_squishTag", f))
        preset.setSquish(f);
    if (readFloat(d, L"sm_angleTag", f))
        preset.setAngle(f);

    // The smear flag is applied before the medium so that a known medium value has the last word.
    // If that value is missing or unknown, a set flag leaves the preset on Smear; a false flag
    // changes nothing.
    if (readBool(d, L"sm_smearTag", b) && b)
        preset.setMediaType(BrushPreset::Smear);
    if (readInt(d, L"sm_mediavalueTag", i))
        preset.setMediaType(knownMedium(i, preset.getMediaType()));
    // Names are set unconditionally, so unlike the numbers a missing key does not keep the copy's
    // value but replaces it with an empty one. The icon id and the texture id behave alike.
    preset.setPersonalizedName(readString(d, L"sm_personalizednameTag"));
    preset.setIconId(readString(d, L"sm_iconTag"));
    if (readBool(d, L"sm_useTextureIconTag", b))
        preset.setUseTextureIcon(b);
    // Any type other than "texture", including a missing one, is read as a plain shape, which
    // mirrors how presetParameters writes it.
    preset.setTextureId(textureIdOf(readString(d, L"sm_textureName")),
                        readString(d, L"sm_textureType") == qoString::IString(L"texture")
                            ? BrushPreset::kTextureColorShape
                            : BrushPreset::kTextureShape);
    readMetaParameters(d, preset);

    // A blend key that is absent keeps the copy's value.
    int style = int(preset.getStampBlendStyle()), mode = int(preset.getStrokeBlendMode());
    // Both numbers are read before the single call that sets them together. An unknown style or
    // mode falls back to the one the preset has now, independently of the other.
    readInt(d, L"sm_stampBlendStyleTag", style);
    readInt(d, L"sm_strokeBlendMode", mode);
    preset.setBlendStyles(knownStampStyle(style, preset.getStampBlendStyle()),
                          knownBlendMode(mode, preset.getStrokeBlendMode()));
    // The jitter belongs to the event and not to the preset, so it goes into m_colorJitter, where
    // properties picks it up again.
    readFloat(d, L"sm_colorJitterH", m_colorJitter[0]);
    readFloat(d, L"sm_colorJitterL", m_colorJitter[2]);
    readFloat(d, L"sm_colorJitterS", m_colorJitter[1]);
    if (readFloat(d, L"sm_subImageOpacity", f))
        preset.setSubImageOpacity(f);
    readWetSetting(d, L"sm_wetnessTag", [&](float v, bool remove) { preset.setWetness(v, remove); });
    readWetSetting(d, L"sm_blendingTag", [&](float v, bool remove) { preset.setBlending(v, remove); });
    // On a blur or sharpen preset the strength is neither set nor removed, so a record without the
    // key cannot strip it.
    if (!preset.isBlur() && !preset.isSharpen())
        readWetSetting(d, L"sm_strengthTag", [&](float v, bool remove) { preset.setStrength(v, remove); });
    readWetSetting(d, L"sm_dilutionTag", [&](float v, bool remove) { preset.setDilution(v, remove); });
    // Persistence does not go through readWetSetting: when its key is absent the copy's value
    // stays.
    if (readFloat(d, L"sm_persistence", f))
        preset.setPersistence(f, false);
    // An absent tilt factor keeps the copy's: 0 would make every stamp of a
    // flat pen vanish.
    if (readFloat(d, L"sm_tiltFactorTag", f))
        preset.setTiltFactor(f);
}

void TpStrokeDownEvent::readColour(qoDictionary* d)
{
    // Reads into a local array first, so the colour changes as a whole or not at all. A record
    // with r, g and b but no a leaves m_colour as it was.
    float c[4] = {0, 0, 0, 0};
    if (readFloat(d, L"sm_r", c[0]) && readFloat(d, L"sm_g", c[1]) && readFloat(d, L"sm_b", c[2]) &&
        readFloat(d, L"sm_a", c[3]))
        m_colour = PaintColor(snapComponent(c[0]), snapComponent(c[1]), snapComponent(c[2]), snapComponent(c[3]));
}

// ---- up -----------------------------------------------------------------------

void TpStrokeUpEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpStrokeUpEvent{x = %f, y = %f, time = %f}\n", double(m_x), double(m_y), double(m_time));
}

qoString::CString TpStrokeUpEvent::stringName() const
{
    return "StrokeUp";
}

// Uses the same seven keys as a stroke point. The up event carries its own full position and
// pressure, so reading it needs no earlier event.
qoDictionary* TpStrokeUpEvent::properties()
{
    qoDictionary* p = new qoDictionary;
    p->setValueForKey(L"x", new qoNumberValue(m_x));
    p->setValueForKey(L"y", new qoNumberValue(m_y));
    p->setValueForKey(L"timeStamp", new qoNumberValue(double(m_time)));
    p->setValueForKey(L"pressure", new qoNumberValue((unsigned short)m_pressure));
    p->setValueForKey(L"rotation", new qoNumberValue(m_rotation));
    p->setValueForKey(L"tiltX", new qoNumberValue(m_tiltX));
    p->setValueForKey(L"tiltY", new qoNumberValue(m_tiltY));
    return p;
}

void TpStrokeUpEvent::setProperties(qoDictionary* p)
{
    if (!p)
        return;
    readNumber(p, L"x", m_x);
    readNumber(p, L"y", m_y);
    // The time goes through the event's own setter and is skipped when negative or 4,000,000 s and
    // more; the other fields are still read.
    readTimeStamp(p, *this);
    readPressure(p, m_pressure);
    readNumber(p, L"rotation", m_rotation);
    readNumber(p, L"tiltX", m_tiltX);
    readNumber(p, L"tiltY", m_tiltY);
}

// ---- guide --------------------------------------------------------------------

void TpGuidesToolEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    channel.printf("\tTpGuidesToolEvent{tool = %d, operation = %d, mode = %d}\n", m_toolType, m_operationType,
                   m_mode);
}

qoString::CString TpGuidesToolEvent::stringName() const
{
    return "GuidesTool";
}

// The guide event records three integers and neither a position nor a time.
qoDictionary* TpGuidesToolEvent::properties()
{
    qoDictionary* p = new qoDictionary;
    p->setValueForKey(L"toolType", new qoNumberValue(int(m_toolType)));
    p->setValueForKey(L"operationType", new qoNumberValue(int(m_operationType)));
    p->setValueForKey(L"mode", new qoNumberValue(int(m_mode)));
    return p;
}

void TpGuidesToolEvent::setProperties(qoDictionary* p)
{
    if (!p)
        return;
    // Each key is independent, so a partial record updates the fields it names and leaves the
    // rest.
    readNumber(p, L"toolType", m_toolType);
    readNumber(p, L"operationType", m_operationType);
    readNumber(p, L"mode", m_mode);
}
