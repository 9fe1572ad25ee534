#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

class TpEllipseDefinition;

// The pictures of the ellipse guide: its closed outline drawn by the engine
// (smoothly through the description points) on a transparent picture of the
// definition's image size, with the decorative ellipse picture, scaled and
// turned to the ellipse, behind it.  In fast mode (while a handle is
// dragged) only the outline is drawn and the copy kept for strokes is left
// alone; outside it the drawing is made ready for the ellipse's turns during
// the next drag.  A decorative picture missing from the resources leaves the
// outline alone.  Main thread only.
class TpEllipseRenderer
{
public:
    // The width the decorative picture's ellipse spans at scale 1.
    static constexpr int kPictureSpan = 1300;

    explicit TpEllipseRenderer(TpEllipseDefinition& definition) : m_definition(definition) {}

    // A new picture, null for an ellipse without outline points or when the
    // engine draws nothing.
    qo::Reference<ilVQMemoryImg> render();
    // The outline of the last render outside fast mode, null before one.
    qo::Reference<ilVQMemoryImg> renderOutline() const { return m_outlineImage; }
    void setFastMode(bool fast) { m_fastMode = fast; }
    void reloadEllipseImage();

    ilVQMemoryImg* transformedImage() const { return m_transformedImage.get(); }

private:
    void transformEllipseImage();

    TpEllipseDefinition& m_definition;
    bool m_sourceLoaded = false;
    qo::Reference<ilVQMemoryImg> m_sourceImage;
    qo::Reference<ilVQMemoryImg> m_transformedImage;
    qo::Reference<ilVQMemoryImg> m_outlineImage;
    bool m_fastMode = false;
};
