#pragma once

#include <memory>

#include "qoIString.h"

class TpDevuroWindowController;

// The pen pressure window's rules, free of the platform: one slider sets the
// preference "Pen Pressure Multiplier" for the whole program, and two texts
// say whether the current brush reacts to pressure at all.  The window is not
// modal: its controller is made on first use and kept.
class TpPenPressureController
{
public:
    virtual ~TpPenPressureController();

    virtual bool init(TpDevuroWindowController* window) = 0;
    virtual void show() = 0;
    // Refreshes the texts and the slider's enabled state.
    virtual void reset() = 0;

    // Makes the controller on first use, then shows its window.
    static void showDialog(TpDevuroWindowController* window);
    // After a change that may change the current brush's ranges: refreshes a
    // window that exists when the brush's pressure sensitivity changed.
    static void sReset();
    // Deletes the controller and its window (tests, shutdown).
    static void release();
    // The platform's controller with its window built (hidden).
    static std::unique_ptr<TpPenPressureController> create();
    // The one controller; null until the window is first shown.
    static TpPenPressureController* sm_theOne;

    // The current brush reacts to pressure: its radius or its flow range is
    // not a single value.  False without a current brush.
    static bool enable();

    // The multiplier's bounds: below 0.1 the pen would lose its pressure.
    static constexpr float kLeast = 0.1f;
    static constexpr float kMost = 2.0f;

    float penPressureMultiplier() const;
    // Stores the multiplier (kept within its bounds) and has the canvas
    // re-derive its pressure range.
    void onPenPressureMultiplierChanged(float multiplier);
    qoString::IString getDescription() const;
    qoString::IString getInstructions() const;

protected:
    TpPenPressureController();

private:
    bool m_enable; // the brush's pressure sensitivity as last seen
};
