#pragma once

#include "PaintColor.h"
#include "TpFlatColorPreset.h"
#include "TpGradientColorPreset.h"
#include "qoReference.h"
#include "qoVector.h"

namespace qoXML {
class XMLFileWriter;
}

// The colours the palette pane keeps: nine flat colours (white, a ramp of
// greys, black) and nine gradients, each with the built-in value a reset puts
// back.  Files change values only; defaults always come from the built-in
// tables.  Indexes are 0-based.  Main thread only.
class TpColorPresets
{
public:
    using Stops = qo::vector<ColorSequenceIndex>;

    // Element and attribute names of the preset file.
    static const wchar_t* const sm_flatColorsTag;
    static const wchar_t* const sm_flatColorTag;
    static const wchar_t* const sm_gradientColorsTag;
    static const wchar_t* const sm_gradientColorTag;
    static const wchar_t* const sm_posTag;
    static const wchar_t* const sm_colorTag;
    static const wchar_t* const sm_valueTag;
    static const wchar_t* const sm_defaultValueTag;
    static const wchar_t* const sm_idTag;

    // The palette's store, built on first use and kept until exit.
    static TpColorPresets* theOne();

    // A store built from the built-in tables.
    TpColorPresets();
    virtual ~TpColorPresets();
    TpColorPresets(const TpColorPresets&) = delete;
    TpColorPresets& operator=(const TpColorPresets&) = delete;

    int getFlatColorCount() const { return m_flatColors.size(); }
    int getGradientColorCount() const { return m_gradientColors.size(); }
    // The index must be in range.
    const PaintColor& getFlatColor(int index) const { return m_flatColors[index]->getValue(); }
    const Stops& getGradientColor(int index) const { return m_gradientColors[index]->getValue(); }

    // False, and nothing changes, for an index out of range.
    virtual bool setFlatColor(int index, const PaintColor& colour);
    // Also false for fewer than two stops: a gradient needs both ends.
    bool setGradientColor(int index, const Stops& stops);

    // Every value back to its default.
    void reset();
    // Stops n = 1 to 9 of the built-in gradients; empty for any other n.
    virtual Stops getDefaultGradientColor(int n) const;

    // The "flatColors" and "gradientColors" elements; false when the writer
    // reported a failure.
    bool write(qoXML::XMLFileWriter* writer) const;

protected:
    // Builds both lists afresh through the virtual steps, for a derived
    // store whose constructor has its own tables.
    void init();
    virtual void initFlatColors();
    void initGradientColors();
    virtual void resetFlatColors();
    void resetGradientColors();

    qo::vector<qo::Reference<TpFlatColorPreset>> m_flatColors;
    qo::vector<qo::Reference<TpGradientColorPreset>> m_gradientColors;
};
