#include "TpUnits.h"

#include "qoResourceManager.h"

namespace {

const wchar_t* const kLengthKeys[] = {L"pixel", L"inch", L"cm", L"mm"};
const wchar_t* const kLengthNames[] = {L"pixels", L"inches", L"cm", L"mm"};
const wchar_t* const kResolutionKeys[] = {L"pixels/inch", L"pixels/cm", L"pixels/mm"};

struct Precision
{
    int decimals;
    bool trim;
};
const Precision kLengthPrecision[] = {{0, false}, {4, true}, {3, true}, {2, true}};
const Precision kResolutionPrecision = {3, true};

bool inRange(TpUnits::LengthUnit unit)
{
    return unit >= TpUnits::kPixel && unit <= TpUnits::kMm;
}

bool inRange(TpUnits::ResolutionUnit unit)
{
    return unit >= TpUnits::kPixelsPerInch && unit <= TpUnits::kPixelsPerMm;
}

template <size_t N>
int indexOf(const qoString::IString& text, const wchar_t* const (&keys)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (text.compareNoCase(qoString::IString(keys[i])) == 0)
            return int(i);
    return -1;
}

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

// Pixels per inch, cm or mm at a resolution; 0 for any other pair.
float pixelsPer(TpUnits::LengthUnit unit, float r, TpUnits::ResolutionUnit resolutionUnit)
{
    if (!inRange(resolutionUnit))
        return 0;
    const int ru = resolutionUnit;
    switch (unit) {
    case TpUnits::kInch: return ru == 0 ? r : ru == 1 ? r * 2.54f : r * 25.4f;
    case TpUnits::kCm: return ru == 0 ? r / 2.54f : ru == 1 ? r : r * 10.0f;
    case TpUnits::kMm: return ru == 0 ? r / 25.4f : ru == 1 ? r / 10.0f : r;
    default: return 0;
    }
}

} // namespace

qoString::IString TpUnits::stringForLengthUnit(LengthUnit unit)
{
    return inRange(unit) ? qoString::IString(kLengthKeys[unit]) : qoString::IString();
}

qoString::IString TpUnits::stringForResolutionUnit(ResolutionUnit unit)
{
    return inRange(unit) ? qoString::IString(kResolutionKeys[unit]) : qoString::IString();
}

int TpUnits::lengthUnitFromString(const qoString::IString& text)
{
    return indexOf(text, kLengthKeys);
}

int TpUnits::resolutionUnitFromString(const qoString::IString& text)
{
    return indexOf(text, kResolutionKeys);
}

qoString::IString TpUnits::localizedStringForLengthUnit(LengthUnit unit)
{
    return inRange(unit) ? localized(kLengthNames[unit]) : qoString::IString();
}

qoString::IString TpUnits::localizedStringForResolutionUnit(ResolutionUnit unit)
{
    return inRange(unit) ? localized(kResolutionKeys[unit]) : qoString::IString();
}

qoNumberFormatter TpUnits::formatterForLengthUnit(LengthUnit unit)
{
    const Precision p = inRange(unit) ? kLengthPrecision[unit] : Precision{0, false};
    return qoNumberFormatter(qoNumberFormatter::kPlain, p.decimals, p.trim);
}

qoNumberFormatter TpUnits::formatterForResolutionUnit(ResolutionUnit unit)
{
    const Precision p = inRange(unit) ? kResolutionPrecision : Precision{0, false};
    return qoNumberFormatter(qoNumberFormatter::kPlain, p.decimals, p.trim);
}

qoString::IString TpUnits::localizedStringForLength(float value, LengthUnit unit)
{
    qoString::IString text = formatterForLengthUnit(unit).format(value, true);
    text.append(L' ');
    return text.append(localizedStringForLengthUnit(unit));
}

qoString::IString TpUnits::localizedStringForResolution(float value, ResolutionUnit unit)
{
    qoString::IString text = formatterForResolutionUnit(unit).format(value, true);
    text.append(L' ');
    return text.append(localizedStringForResolutionUnit(unit));
}

float TpUnits::convertLength(float value, LengthUnit from, LengthUnit to)
{
    switch (from) {
    case kMm:
        if (to == kCm)
            return value / 10.0f;
        if (to == kInch)
            return value / 25.4f;
        break;
    case kCm:
        if (to == kMm)
            return value * 10.0f;
        if (to == kInch)
            return value / 2.54f;
        break;
    case kInch:
        if (to == kMm)
            return value * 25.4f;
        if (to == kCm)
            return value * 2.54f;
        break;
    default:
        break;
    }
    return value;
}

float TpUnits::convertLength(float value, LengthUnit from, LengthUnit to, float resolution,
                             ResolutionUnit resolutionUnit)
{
    const bool fromPixel = from == kPixel, toPixel = to == kPixel;
    if (!fromPixel && !toPixel)
        return convertLength(value, from, to);
    if (fromPixel && toPixel)
        return value;
    const LengthUnit physical = fromPixel ? to : from;
    if (!inRange(physical))
        return 0;
    const float perUnit = pixelsPer(physical, resolution, resolutionUnit);
    if (!toPixel)
        // No pixels per unit (an unknown resolution unit or a zero
        // resolution) gives no length rather than an infinite one.
        return perUnit == 0 ? 0 : value / perUnit;
    return value * perUnit;
}

float TpUnits::convertResolution(float value, ResolutionUnit from, ResolutionUnit to)
{
    if (!inRange(from) || !inRange(to))
        return 0;
    if (from == to)
        return value;
    switch (from) {
    case kPixelsPerInch:
        return to == kPixelsPerCm ? value / 2.54f : value / 25.4f;
    case kPixelsPerCm:
        return to == kPixelsPerInch ? value * 2.54f : value / 10.0f;
    default:
        return to == kPixelsPerInch ? value * 25.4f : value * 10.0f;
    }
}
