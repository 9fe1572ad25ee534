#pragma once

#include "qoIString.h"

// The brush editor's controller as the brush resize tool sees it: the list of
// the current brush's primary parameters (size first, then its second one,
// the opacity of ordinary brushes), its angle parameter, the formatting of
// their values and the bracket around a resize from the pad.  The editor
// installs itself when it comes up; without one the resize tool changes
// nothing.  Main thread only.
class TpBrushEditorParams
{
public:
    struct Param
    {
        qoString::IString label;
        float minimum = 0, maximum = 0, step = 0, value = 0;
    };

    // The smallest size a step command leaves.
    static constexpr float kSizeRangeMin = 0.1f;
    // Between a parameter's label and its formatted value.
    static const wchar_t* const kLabelValueSeparator;

    virtual ~TpBrushEditorParams();

    // The installed editor, null when none is.
    static TpBrushEditorParams* current();
    // Borrowed while installed; null takes it away.
    static void install(TpBrushEditorParams* editor);

    // Reads the current brush's primary parameters into the list.
    virtual void preparePrimaryParams() = 0;
    virtual int primaryParamCount() const = 0;
    // index below primaryParamCount().
    virtual Param primaryParam(int index) const = 0;
    // Applies the value to the brush; notify tells the brush's windows.
    virtual void updatePrimaryParam(int index, float value, bool notify) = 0;
    virtual qoString::IString formatPrimaryParam(int index, float value) const = 0;
    // False for a brush without an angle parameter.
    virtual bool getAngleParam(Param& out) const = 0;
    virtual void updateAngleParam(float degrees, bool notify) = 0;
    virtual qoString::IString formatAngleParam(float degrees) const = 0;
    // Around every resize from the pad and every step command.
    virtual void beginPadResize() = 0;
    virtual void endPadResize() = 0;
    // The largest size a step command reaches.
    virtual float brushSizeRangMax() const = 0;
};
