/*
 * Builds a tooltip style by laying the stored preferences over the defaults of the struct. Numbers
 * pass through a range check, so the drawing code can use them as they come.
 */
#include "qoMarkTooltipStyle.h"

#include "qoUserPreferenceTypes.h"

#include "qoNSString.h"

#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

float readFloat(const qoString::IString& key, float fallback, float low, float high)
{
    // Clamping would let NaN through, so values that are not finite take the fallback. A stored
    // horizontal padding of 80 becomes 50, while NaN becomes 3.
    const float stored = *qoUserPreferenceFloat::sCreate(key, fallback);
    return std::isfinite(stored) ? std::clamp(stored, low, high) : fallback;
}

// A colour is four keys: the name followed by R, G, B and A, 0 to 1 each.
QColor readColor(const wchar_t* name, const QColor& fallback)
{
    const qoString::IString base(name);
    // Each component falls back by itself, so storing only the key that ends in G changes the
    // green and leaves the rest at the default.
    auto component = [&](wchar_t letter, qreal value) {
        qoString::IString key(base);
        key.append(letter);
        return readFloat(key, static_cast<float>(value), 0.0f, 1.0f);
    };
    return QColor::fromRgbF(component(L'R', fallback.redF()), component(L'G', fallback.greenF()),
                            component(L'B', fallback.blueF()), component(L'A', fallback.alphaF()));
}

} // namespace

qoMarkTooltipStyle qoMarkTooltipStyle::fromPreferences()
{
    qoMarkTooltipStyle style;
    style.font = QToolTip::font();
    style.usesShadows = *qoUserPreferenceBool::sCreate(L"MMTooltipUsesShadows", false, 0);
    // The shadow colour's keys carry this name.
    style.shadowColor = readColor(L"MMWindowSize", style.shadowColor);
    style.shadowOffset = QPointF(readFloat(L"MMTooltipShadowOffsetX", 0.0f, -20.0f, 20.0f),
                                 readFloat(L"MMTooltipShadowOffsetY", -1.0f, -20.0f, 20.0f));
    style.textColor = readColor(L"MMTooltipTextColor", style.textColor);
    style.backColor = readColor(L"MMTooltipTextBackColor", style.backColor);
    const qoString::IString family = *qoUserPreferenceString::sCreate(L"MMTooltipTextFont", qoString::IString(), 0);
    const float size = readFloat(L"MMTooltipTextSize", 0.0f, 0.0f, 72.0f);
    // Family and size count only together; either one alone leaves the tooltip font set above. The
    // lower limit also keeps the size fallback of 0 from setPointSizeF(), which needs a positive
    // size.
    if (!family.isEmpty() && size >= 1.0f) {
        style.font = QFont(qoNSString::stringWithIString(family));
        style.font.setPointSizeF(size);
    }
    style.paddingH = readFloat(L"MMTooltipPaddingH", 3.0f, 0.0f, 50.0f);
    style.paddingV = readFloat(L"MMTooltipPaddingV", 2.0f, 0.0f, 50.0f);
    style.drawBorder = *qoUserPreferenceBool::sCreate(L"MMTooltipShouldDrawBorder", true, 0);
    style.borderColor = readColor(L"MMTooltipBorderColor", style.borderColor);
    style.borderSize = readFloat(L"MMTooltipBorderSize", 1.0f, 0.0f, 20.0f);
    style.drawBackground = *qoUserPreferenceBool::sCreate(L"MMTooltipShouldDrawBackground", true, 0);
    // Each repeat draws the whole text again on every paint, so the count is capped.
    style.textDrawRepeat = std::clamp(*qoUserPreferenceInt::sCreate(L"MMTooltipTextDrawRepeat", 1, 0), 0, 10);
    return style;
}
