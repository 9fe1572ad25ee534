/*
 * Holds the preset tables and the range rules behind the new flipbook's settings. The three public
 * validators hand their limits to one shared helper, which clamps the caller's value and builds
 * the alert's texts. They store nothing, so the caller passes accepted values to the setters
 * itself, while choosing a preset changes the stored values at once.
 */
#include "TpAnimationPresetsController.h"

#include <algorithm>
#include <string>

#include "TpCorrectionAlert.h"
#include "TpWeb.h"

namespace {

constexpr int kSizes[3][2] = {{720, 480}, {1280, 720}, {1920, 1080}};
constexpr int kRates[4] = {12, 24, 25, 30};

bool validate(int& value, int least, int most, const wchar_t* english, qoString::IString& message,
              qoString::IString& title)
{
    // The title is filled in even for a value in range; the message only after a correction.
    title = TpCorrectionAlert::title(english);
    if (value >= least && value <= most)
        return true;
    // Both ends are allowed: a width of 2000 becomes 1920, and 0 becomes 16.
    value = std::clamp(value, least, most);
    message = TpAnimationPresetsController::formatCorrectionMessage(least, most);
    return false;
}

} // namespace

TpAnimationPresetsController::~TpAnimationPresetsController() = default;

void TpAnimationPresetsController::setSizePreset(int preset)
{
    // Kept without a range check, so that kCustomSize (3) is remembered while width and height
    // stay as they were.
    m_sizePreset = preset;
    if (preset >= 0 && preset < 3) {
        m_width = kSizes[preset][0];
        m_height = kSizes[preset][1];
    }
}

void TpAnimationPresetsController::setFPSPreset(int preset)
{
    if (preset < 0 || preset > 3)
        return;
    m_fpsPreset = preset;
    m_fps = kRates[preset];
}

bool TpAnimationPresetsController::validateWidth(int& value, qoString::IString& message,
                                                 qoString::IString& title) const
{
    return validate(value, 16, 1920, L"Invalid Width", message, title);
}

bool TpAnimationPresetsController::validateHeight(int& value, qoString::IString& message,
                                                  qoString::IString& title) const
{
    return validate(value, 16, 1080, L"Invalid Height", message, title);
}

bool TpAnimationPresetsController::validateFrameNumber(int& value, qoString::IString& message,
                                                       qoString::IString& title) const
{
    return validate(value, 2, 1000, L"Invalid Frame Number", message, title);
}

qoString::IString TpAnimationPresetsController::formatCorrectionMessage(int least, int most)
{
    return TpCorrectionAlert::text(qoString::IString(std::to_wstring(least).c_str()),
                                   qoString::IString(std::to_wstring(most).c_str()));
}

void TpAnimationPresetsController::onHelp()
{
    TpWeb::makeMeTheOne()->openBrowserAt(qoString::IString(TpWeb::HELP_LINK));
}
