#pragma once

#include <memory>

class TpDevuroWindowController;

// The colour adjustment dialog of the Image menu, free of the platform: one
// of three kinds (brightness and contrast; hue, saturation and lightness;
// colour balance), each item an integer in its range starting at 0.  Apply
// adjusts the current layer at once, as one recorded step, and starts again
// from 0; OK keeps the values for the caller, which applies them; Cancel
// applies nothing more.
class TpImageColorController
{
public:
    enum eColorAdjustType : int {
        kBrightnessContrast = 0,
        kHueSaturationLightness = 1,
        kColorBalance = 2,
    };
    // The items' codes, and the divisors of the values handed out.
    enum Item : int {
        kBrightness,
        kContrast,
        kHue,
        kSaturation,
        kLightness,
        kCyanRed,
        kMagentaGreen,
        kYellowBlue,
        kItemCount
    };
    static const int kBrightnessMax = 150;
    static const int kContrastMax = 100;
    static const int kSaturationMax = 100;
    static const int kLightnessMax = 100;
    static const int kColorBalanceMax = 100;

    virtual ~TpImageColorController();
    // The platform's controller of the kind, without its dialog yet.
    static std::unique_ptr<TpImageColorController> create(eColorAdjustType kind);

    // Runs the dialog; true for OK (the values are then kept).
    virtual bool doModal(TpDevuroWindowController* window) = 0;

    virtual void onInitDialog();
    // Keeps the values and the flag; true.
    virtual bool onOK();
    virtual void onCancel() {}
    virtual void onReset();
    // Records the adjustment of the current values, performed at once.
    virtual void onApply();

    eColorAdjustType kind() const { return m_kind; }
    // The values OK kept, as handed out (scaled; the hue negated).
    void getBrightnessAndContrast(float& brightness, float& contrast) const;
    void getHueSaturationLightness(float& hue, float& saturation, float& lightness) const;
    void getColorBalanceParms(float& cyanRed, float& magentaGreen, float& yellowBlue, bool& applyHueToGray) const;

    // The item's value clamped to its range, then set.
    void update(Item item, int value);
    // The item's integer range.
    static void range(Item item, int& low, int& high);

    // ---- the platform's dialog ---------------------------------------------
    virtual void setRange(Item item, int low, int high) = 0;
    virtual void setValue(Item item, int value) = 0;
    // The item's value as handed out.
    virtual float getValue(Item item) = 0;
    virtual bool inPreview() = 0;
    virtual bool applyHueToGray() = 0;
    virtual bool showAllLayers() = 0;

protected:
    explicit TpImageColorController(eColorAdjustType kind) : m_kind(kind) {}

    // The items of the dialog's kind.
    void items(const Item*& first, int& count) const;

private:
    eColorAdjustType m_kind;
    float m_values[kItemCount] = {};
    bool m_applyHueToGray = false;
};
