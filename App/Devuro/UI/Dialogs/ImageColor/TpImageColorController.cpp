/*
 * Holds the parts of the colour adjustment that need no platform: which items a kind has, their
 * ranges, and what OK, Reset and Apply do. Live values are read and set through the platform's
 * virtual functions. Only onOK fills m_values, so the three getters give zeros before it and never
 * follow the sliders.
 */
#include "TpImageColorController.h"

#include <algorithm>

#include "TpCanvasActions.h"
#include "qoPlaybackManager.h"

namespace {

using Item = TpImageColorController::Item;

const Item kBCItems[] = {TpImageColorController::kBrightness, TpImageColorController::kContrast};
const Item kHSItems[] = {TpImageColorController::kHue, TpImageColorController::kSaturation,
                         TpImageColorController::kLightness};
const Item kColorBalanceItems[] = {TpImageColorController::kCyanRed, TpImageColorController::kMagentaGreen,
                                   TpImageColorController::kYellowBlue};

} // namespace

TpImageColorController::~TpImageColorController() = default;

// Hands out a pointer into a static table: the caller reads count entries and frees nothing.
void TpImageColorController::items(const Item*& first, int& count) const
{
    switch (m_kind) {
    case kBrightnessContrast: first = kBCItems; count = 2; break;
    case kHueSaturationLightness: first = kHSItems; count = 3; break;
    default: first = kColorBalanceItems; count = 3; break;
    }
}

void TpImageColorController::range(Item item, int& low, int& high)
{
    switch (item) {
    case kBrightness: low = -150; high = 150; break;
    // The range is lopsided: divided by kContrastMax it gives -0.5 to 1, where brightness gives -1
    // to 1.
    case kContrast: low = -50; high = 100; break;
    case kHue: low = -180; high = 180; break;
    default: low = -100; high = 100; break;
    }
}

void TpImageColorController::onInitDialog()
{
    const Item* first = nullptr;
    int count = 0;
    items(first, count);
    for (int i = 0; i < count; ++i) {
        int low = 0, high = 0;
        range(first[i], low, high);
        // The range goes first, so that the 0 is set within the new limits.
        setRange(first[i], low, high);
        setValue(first[i], 0);
    }
}

bool TpImageColorController::onOK()
{
    // Goes over every item code, not just the kind's, so getValue must also answer for items the
    // dialog does not show. It has to run while the dialog is up, since the values come from its
    // controls.
    for (int item = 0; item < kItemCount; ++item)
        m_values[item] = getValue(Item(item));
    m_applyHueToGray = applyHueToGray();
    return true;
}

void TpImageColorController::onReset()
{
    // Only the controls go back to 0; values kept by an earlier onOK stay.
    const Item* first = nullptr;
    int count = 0;
    items(first, count);
    for (int i = 0; i < count; ++i)
        setValue(first[i], 0);
}

void TpImageColorController::onApply()
{
    // The first argument repeats the kind's code. Unused places get 0, and the gray flag is read
    // for colour balance only. The controls are left as they stand.
    TpImageColorAction* action = nullptr;
    switch (m_kind) {
    case kBrightnessContrast:
        action = new TpImageColorAction(0, getValue(kBrightness), getValue(kContrast), 0, false);
        break;
    case kHueSaturationLightness:
        action = new TpImageColorAction(1, getValue(kHue), getValue(kSaturation), getValue(kLightness), false);
        break;
    case kColorBalance:
        action = new TpImageColorAction(2, getValue(kCyanRed), getValue(kMagentaGreen), getValue(kYellowBlue),
                                        applyHueToGray());
        break;
    }
    qoPlaybackManager::instance()->addAction(action, true);
}

void TpImageColorController::update(Item item, int value)
{
    int low = 0, high = 0;
    range(item, low, high);
    // A brightness of 200 becomes 150, and a contrast of -80 becomes -50.
    setValue(item, std::clamp(value, low, high));
}

void TpImageColorController::getBrightnessAndContrast(float& brightness, float& contrast) const
{
    brightness = m_values[kBrightness];
    contrast = m_values[kContrast];
}

void TpImageColorController::getHueSaturationLightness(float& hue, float& saturation, float& lightness) const
{
    hue = m_values[kHue];
    saturation = m_values[kSaturation];
    lightness = m_values[kLightness];
}

void TpImageColorController::getColorBalanceParms(float& cyanRed, float& magentaGreen, float& yellowBlue,
                                                  bool& applyHueToGray) const
{
    cyanRed = m_values[kCyanRed];
    magentaGreen = m_values[kMagentaGreen];
    yellowBlue = m_values[kYellowBlue];
    // The flag as onOK kept it, not the box's present state; the parameter hides the method of the
    // same name.
    applyHueToGray = m_applyHueToGray;
}
