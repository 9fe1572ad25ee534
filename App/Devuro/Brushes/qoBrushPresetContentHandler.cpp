/*
 * Turns the attributes of a brush's XML elements into the fields of a qoBrushPreset. The readers
 * fetch text by attribute name and convert it with a fallback, so a missing or malformed attribute
 * yields a definite value and not an error. They share the record, and order matters in one place:
 * readMediaType may replace the stamp blend style that readStrokeParams sets, so it has to run
 * after it.
 */
#include "qoBrushPresetContentHandler.h"

#include <cmath>
#include <utility>

#include "qoSAXAttributes.h"
#include "qoStrokeParms.h"
#include "qoXMLConversion.h"

// The first attribute that matches wins. A missing attribute and one present with an empty value
// look the same to the caller.
qoString::IString qoBrushPresetContentHandler::text(qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    for (int i = 0; i < attributes.getLength(); ++i)
        if (qoXML::StringIs(attributes.getLocalName(i), name))
            return attributes.getValue(i);
    return qoString::IString();
}

float qoBrushPresetContentHandler::number(const qoString::IString& text, float fallback)
{
    const float value = qoXML::StringToFloat(text, fallback);
    // Values out of range are replaced, not clamped: 2000000 with a fallback of 1 gives 1, while
    // exactly 1000000 or -1000000 is kept. The finite test also keeps NaN out of the record.
    return std::isfinite(value) && std::fabs(value) <= kLargest ? value : fallback;
}

float qoBrushPresetContentHandler::number(qoXML::SAXAttributes& attributes, const wchar_t* name, float fallback)
{
    return number(text(attributes, name), fallback);
}

bool qoBrushPresetContentHandler::flag(qoXML::SAXAttributes& attributes, const wchar_t* name, bool fallback)
{
    return qoXML::StringToBoolean(text(attributes, name), fallback);
}

void qoBrushPresetContentHandler::readStrokeParams(qoXML::SAXAttributes& a, qoBrushPreset* p)
{
    if (!p)
        return;
    p->spacingBias = number(a, L"spacingBias", 0);
    p->spacingNoise = number(a, L"spacingNoise", 0);
    p->rotationJitter = number(a, L"rotationJitter", 0);
    p->radiusJitter = number(a, L"radiusJitter", 0);
    p->colorJitterH = number(a, L"colorJitterH", 0);
    p->colorJitterS = number(a, L"colorJitterS", 0);
    p->colorJitterL = number(a, L"colorJitterL", 0);
    p->opacityJitter = number(a, L"opacityJitter", 0);
    p->useMarkerBlend = flag(a, L"useMarkerBlend", false);
    p->useStrokeTimer = flag(a, L"useStrokeTimer", false);
    p->rotateToStroke = flag(a, L"rotateToStroke", false);
    p->scaleSaturation = flag(a, L"scaleSaturation", false);
    // No default is set first, so an unknown or missing profile name keeps the profile the record
    // already has.
    qoStrokeParms::sFindProfileType(text(a, L"profile"), p->profile);
    // The lookup leaves its target untouched on failure, so normal is stored beforehand; otherwise
    // a reused record would keep its earlier style. The stroke blend mode below works the same
    // way.
    p->stampBlendStyle = StrokeParameters::eStampBlendNormal;
    qoStrokeParms::sFindStampBlendStyle(text(a, L"stampBlendStyle"), p->stampBlendStyle);
    p->strokeBlendOpacity = number(a, L"strokeBlendOpacity", 1);
    p->strokeBlendMode = npc::eBlendNormal;
    qoStrokeParms::sFindStrokeBlendMode(text(a, L"strokeBlendMode"), p->strokeBlendMode);
    p->autoCleanStrokeTip = flag(a, L"autoCleanStrokeTip", false);
    p->minStrokeOpacity = number(a, L"minStrokeOpacity", 1);
    p->maxStrokeOpacity = number(a, L"maxStrokeOpacity", 1);
}

// A missing attribute overwrites the field with the fallback given here, which can differ from the
// record's initial value: maxRadius becomes 0, not 1.
void qoBrushPresetContentHandler::readBrushParams(qoXML::SAXAttributes& a, qoBrushPreset* p)
{
    if (!p)
        return;
    p->minRadius = number(a, L"minRadius", 0);
    p->maxRadius = number(a, L"maxRadius", 0);
    // Keeps minRadius at or below maxRadius. With minRadius 5 and no maxRadius the pair is read as
    // 5 and 0, then stored as 0 and 5.
    if (p->minRadius > p->maxRadius)
        std::swap(p->minRadius, p->maxRadius);
    p->minOpacity = number(a, L"minOpacity", 0);
    p->maxOpacity = number(a, L"maxOpacity", 0);
    p->squish = number(a, L"squish", 0);
    p->angle = number(a, L"angle", 0);
    p->paintOpacity = number(a, L"paintOpacity", 0);
    p->smear = flag(a, L"smear", false);
    p->wetness = number(a, L"wetness", 1);
    p->strength = number(a, L"strength", 1);
    p->blending = number(a, L"blending", 1);
    p->dilution = number(a, L"dilution", 1);
    p->tiltFactor = number(a, L"tiltFactor", 1);
}

void qoBrushPresetContentHandler::readMediaType(qoXML::SAXAttributes& a, qoBrushPreset* p)
{
    if (!p)
        return;
    // The medium is tested only when the name was recognised, so an unknown name changes neither
    // the medium nor the stamp style. Both eraser media force the eraser style whatever the stroke
    // element named.
    if (qoBrushPreset::sFindMediaType(text(a, L"value"), p->mediaType) &&
        (p->mediaType == qoBrushPreset::kEraser || p->mediaType == qoBrushPreset::kSoftEraser))
        p->stampBlendStyle = StrokeParameters::eStampBlendEraser;
    p->id = uint32_t(qoXML::StringToUnsignedInteger(text(a, L"cmdId"), 0));
}

void qoBrushPresetContentHandler::readMetaParams(qoXML::SAXAttributes& a, qoBrushPreset* p)
{
    if (!p)
        return;
    qoString::IString name = text(a, L"name");
    name.toLowerCase();
    // Creates the entry or reuses the one of that name. As the key is lower-cased, a second
    // element differing only in case overwrites all four numbers of the first.
    qoBrushPreset::MetaParameter& meta = p->metaParams[name];
    meta.value = number(a, L"value", 0);
    meta.minValue = number(a, L"minValue", 0);
    meta.maxValue = number(a, L"maxValue", 0);
    meta.stepValue = number(a, L"stepValue", 0);
}

void qoBrushPresetContentHandler::readPersonalizedIcon(qoXML::SAXAttributes& a, qoBrushPreset* p)
{
    if (!p)
        return;
    p->personalizedName = text(a, L"name");
    p->personalizedIcon = text(a, L"icon");
    p->useTextureIcon = flag(a, L"useTextureIcon", false);
}

void qoBrushPresetContentHandler::readTextureInfo(qoXML::SAXAttributes& a, qoBrushPreset* p)
{
    if (!p)
        return;
    p->textureType = text(a, L"type");
    p->textureName = text(a, L"name");
    // The path attribute counts only when the name is missing or empty; if both are given, the
    // name wins.
    if (p->textureName.isEmpty())
        p->textureName = text(a, L"texturePath");
}
