#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

class TpBSplineCurveDefinition;

// The pictures of the French-curve guide: the template's outline drawn by
// the engine, with the template's own picture scaled, turned and flipped
// like the outline behind it.  In fast mode (while a handle is dragged) the
// outline is coarser, the template picture is left out and the kept
// outline-only copy is left alone; outside it the drawing is made ready
// for the template's turns during the next drag.  A template picture missing
// from the resources leaves the outline alone.  Main thread only.
class TpCurveRenderer
{
public:
    // The stroke width's room around the outline, in pixels.
    static constexpr int kMargin = 28;

    explicit TpCurveRenderer(const TpBSplineCurveDefinition& definition) : m_definition(definition) {}

    // A new picture centred on the template's origin, null without outline
    // points, for a size the engine refuses or when it draws nothing.
    qo::Reference<ilVQMemoryImg> render();
    // The outline of the last render outside fast mode, null before one.
    qo::Reference<ilVQMemoryImg> renderOutline() const { return m_outlineImage; }
    void setFastMode(bool fast) { m_fastMode = fast; }
    // Loads the current template's picture again (after a switch).
    void reloadCurveImage();

    ilVQMemoryImg* transformedImage() const { return m_transformedImage.get(); }

private:
    // The template picture at the outline's scale, turn and flip, or null.
    void transformCurveImage();

    const TpBSplineCurveDefinition& m_definition;
    bool m_fastMode = false;
    bool m_sourceLoaded = false;
    qo::Reference<ilVQMemoryImg> m_sourceImage;
    qo::Reference<ilVQMemoryImg> m_transformedImage;
    qo::Reference<ilVQMemoryImg> m_outlineImage;
};
