#pragma once

#include "ColorConversions.h"

// One colour adjustment, as the caller describes it: which adjustment and its
// amounts.  Pairs hold a base value first and an amount second; triples are
// per tonal range, in the order highlights, midtones, shadows.
class ColorAdjustParm {
public:
    enum AdjustType : int {
        kBrightnessContrast = 0,
        kSaturationValue = 1,
        kColorBalance = 2,
        kColorReplace = 3,
        kColorReplaceMask = 4, // the replacement shown as a mask of what it replaces
        kHSLAllColor = 5,
        kColorInvert = 6,
        kNone = 7, // so is any other value
    };
    // Which element of the pairs the hue/saturation/lightness adjustment uses:
    // the first for 0 (colourise) and 1 (colourise, at least half saturated),
    // the second for 2.
    enum AdjustHueType : int { kColorize = 0, kColorizeSaturated = 1, kShift = 2 };
    enum SelectionType : int { kHighlights = 0, kMidtones = 1, kShadows = 2, kAllRanges = 3 };
    enum ColorIndex : int { kRed = 0, kYellow = 1, kGreen = 2, kCyan = 3, kBlue = 4, kMagenta = 5 };

    ColorAdjustParm();
    virtual ~ColorAdjustParm();

    void SetAdjustType(AdjustType type) { m_adjustType = type; }
    void SetAdjustHueType(AdjustHueType type) { m_adjustHueType = type; }
    // Brightness and contrast: the amounts add to the factors of the range
    // (of every range for kAllRanges), which start at 1.
    void AccumulateBrightnessAndContrastParm(SelectionType range, float brightness, float contrast);
    // Colour balance: the range's six weights are scaled by 1 - amount, then
    // amount is added to the colour's weight, so repeated calls mix colours.
    void AccumulateColorBalanceParm(SelectionType range, ColorIndex colour, float amount);
    // Hue, saturation and lightness of all colours: two floats from each array
    // (a null array leaves its pair), and whether replacement acts at all.
    void AccumulateAllColorParm(bool replaceEnabled, const float* hue, const float* saturation,
                                const float* lightness);
    void SetColorBalanceAddHueToGray(bool on) { m_addHueToGray = on; }

    // The colour of an index (channels 0 .. 255); another index leaves rgb.
    static void GetRGB(ColorIndex index, RGB* rgb);

    int m_adjustType = kNone;
    int m_adjustHueType = kShift;
    float m_colorizeAmount = 0;
    float m_hue[2] = {180, 180};
    float m_saturation[2] = {0, 0};
    float m_lightness[2] = {0, 0};
    float m_brightness[3] = {1, 1, 1};
    float m_contrast[3] = {1, 1, 1};
    float m_satFactor[3] = {1, 1, 1};
    float m_valueFactor[3] = {1, 1, 1};
    float m_balance[3][6] = {};
    bool m_addHueToGray = false;
    // Breakpoints of the replacement: hues in turns, saturations 0 .. 1, values
    // in 255ths.
    float m_replaceSrcHue[4] = {0.4f, 0.45f, 0.55f, 0.6f};
    float m_replaceDstHue[4] = {0.4f, 0.45f, 0.55f, 0.6f};
    float m_replaceSrcSat[4] = {0.4f, 0.45f, 0.55f, 0.6f};
    float m_replaceDstSat[4] = {0.4f, 0.45f, 0.55f, 0.6f};
    float m_replaceSrcValue[4] = {0.4f, 0.45f, 0.55f, 0.6f};
    float m_replaceDstValue[4] = {0.4f, 0.45f, 0.55f, 0.6f};
    bool m_matchHue = true;
    bool m_matchSaturation = false;
    bool m_matchValue = false;
    bool m_replaceEnabled = true;
};
