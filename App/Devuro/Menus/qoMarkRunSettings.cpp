/*
 * Lays the user's stored preferences over the struct's own defaults. Each number passes a finite
 * check and a clamp before it reaches the settings: colours, width and length through one helper,
 * the two delays through delaySeconds.
 */
#include "qoMarkRunSettings.h"

#include "qoUserPreferenceTypes.h"

#include <algorithm>
#include <cmath>

namespace {

float readFloat(const wchar_t* key, float fallback, float low, float high)
{
    // The finite check comes first because std::clamp would hand a NaN back unchanged.
    const float stored = *qoUserPreferenceFloat::sCreate(key, fallback);
    return std::isfinite(stored) ? std::clamp(stored, low, high) : fallback;
}

} // namespace

double qoMarkRunSettings::delaySeconds(float stored, double fallback)
{
    if (!std::isfinite(stored))
        return fallback;
    // The unit is judged by size: 9.5 counts as seconds and is then held to 2, while 10 counts as
    // milliseconds and gives 0.01. A negative value ends at 0.
    const double seconds = stored < 10.0f ? stored : stored / 1000.0;
    return std::clamp(seconds, 0.0, 2.0);
}

qoMarkRunSettings qoMarkRunSettings::fromPreferences()
{
    qoMarkRunSettings settings;
    settings.lineRed = readFloat(L"MMLineColorR", settings.lineRed, 0.0f, 1.0f);
    settings.lineGreen = readFloat(L"MMLineColorG", settings.lineGreen, 0.0f, 1.0f);
    settings.lineBlue = readFloat(L"MMLineColorB", settings.lineBlue, 0.0f, 1.0f);
    settings.lineAlpha = readFloat(L"MMLineColorA", settings.lineAlpha, 0.0f, 1.0f);
    settings.lineWidth = readFloat(L"MMLineWidth", settings.lineWidth, 0.0f, 20.0f);
    settings.lineMaxLength = readFloat(L"MMLineMaxLength", settings.lineMaxLength, 0.0f, kMarkWindowWidth / 2.0f);
    settings.gestureSeconds = delaySeconds(*qoUserPreferenceFloat::sCreate(L"MMGestureTimeMS", 100.0f), 0.1);
    settings.stayTimeSeconds = delaySeconds(*qoUserPreferenceFloat::sCreate(L"MMGestureStayTimeMS", 100.0f), 0.1);
    settings.drawItemDuringGesture = *qoUserPreferenceBool::sCreate(L"MMShouldDrawItemDuringGesture", false, 0);
    return settings;
}
