#pragma once

#include <array>

#include "ilXY.h"

// The document's record of the perspective guides: the mode shown and the
// vanishing points of every mode (each keeps its own), with the fish-eye
// radius, in canvas coordinates.  The document writes it into its file as
// one line of text and reads it back on opening.  The perspective guide tool
// brings the defaults and the point operations; until it does, a record is
// only filled by reading a file.
class TpPerspectiveGuidesData
{
public:
    enum _mode : int { kOnePoint = 0, kTwoPoints = 1, kThreePoints = 2, kFishEye = 3 };
    using Point = ilXYobj<ilXYstruct<float>, float>;

    // Room the document gives the text form, its terminating zero included.
    static constexpr int kTextSize = 256;

    // Filled by a complete text (or, with the tool, by its defaults).
    bool isInitialized() const { return m_initialized; }

    // The text form with every written point shifted by the offset; empty
    // while the record is not filled.  Never longer than kTextSize - 1.
    void serialize(char* buffer, int offsetX, int offsetY) const;
    // A null or empty text changes nothing.  A text that does not give all
    // sixteen values, or names no mode, leaves the record unfilled.
    void deserialize(const char* text);

private:
    // The fish-eye circle's points at 0, 90, 180 and 270 degrees.
    void placeCirclePoints();

    _mode m_currentMode = kTwoPoints;
    // 0 one point; 1, 2 two points; 3 to 5 three points; 6 the fish-eye
    // centre and 7 to 10 its circle, which follow from the centre and radius
    // and are never written.
    std::array<Point, 11> m_points{};
    float m_radius = 0;
    bool m_initialized = false;
};
