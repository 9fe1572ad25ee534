#pragma once

#include <array>

#include "ilTile.h"
#include "ilXY.h"

// The document's record of the perspective guides: the mode shown and the
// vanishing points of every mode (each keeps its own), with the fish-eye
// radius, in canvas coordinates.  The document writes it into its file as
// one line of text and reads it back on opening; the perspective guide tool
// fills the defaults when it first starts on a document.
class TpPerspectiveGuidesData
{
public:
    enum _mode : int { kOnePoint = 0, kTwoPoints = 1, kThreePoints = 2, kFishEye = 3 };
    using Point = ilXYobj<ilXYstruct<float>, float>;

    // Where each mode's points start in the record, and how many it has (the
    // fish eye: its centre, then its circle at 0, 90, 180 and 270 degrees).
    static constexpr std::array<unsigned int, 4> kModeFirstPoint{0, 1, 3, 6};
    static constexpr std::array<unsigned int, 4> kModePointCount{1, 2, 3, 5};

    // Room the document gives the text form, its terminating zero included.
    static constexpr int kTextSize = 256;

    // The record of the current document; null when there is none.
    static TpPerspectiveGuidesData* fromCurrentDocument();

    // The defaults for the current document's canvas, once: a record already
    // filled is kept.  Without a document or a canvas nothing changes.
    void initialize();
    // Filled by initialize() or a complete text.
    bool isInitialized() const { return m_initialized; }

    _mode getCurrentMode() const { return m_currentMode; }
    void setCurrentMode(_mode mode) { m_currentMode = mode; }
    // Point index of a mode (below its point count); other indices read
    // (0, 0) and write nothing.
    Point getVanishPointPosition(_mode mode, unsigned int index) const;
    void setVanishPointPosition(_mode mode, unsigned int index, Point point);
    // The circle's points are the fish-eye mode's to keep.
    float getRadius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }

    // The text form with every written point shifted by the offset (the
    // stack's, so the file holds image-plane positions); empty while the
    // record is not filled.  Never longer than kTextSize - 1.
    void serialize(char* buffer, int offsetX, int offsetY) const;
    // Reads a text written by serialize, taking the offset of the stack it
    // is read into off every point.  A null or empty text changes nothing.
    // A text that does not give all sixteen values, a mode of 0 to 3, finite
    // numbers within kLargestValue and a radius of at least kSmallestRadius leaves the record
    // as it was and unfilled, so that the defaults return.
    void deserialize(const char* text, int offsetX = 0, int offsetY = 0);

    // Bound of every number a text may hold.
    static constexpr float kLargestValue = 1e6f;
    // The smallest radius the text form keeps (it writes three decimals): a
    // smaller one would be written as 0 and refused at the next read.
    static constexpr float kSmallestRadius = 0.001f;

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

namespace PGUtil {
// The whole pixels around count (at least 1) points given as x, y pairs,
// with two pixels to spare on every side; z and nz are 0.
ilTile getBounds(const float* points, unsigned int count);
} // namespace PGUtil
