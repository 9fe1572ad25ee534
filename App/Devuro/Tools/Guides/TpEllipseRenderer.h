#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

class TpEllipseDefinition;

// The pictures of the ellipse guide: its closed outline drawn by the engine
// (smoothly through the description points) on a transparent picture of the
// definition's image size.  In fast mode (while a handle is dragged) the
// copy kept for strokes is left alone.  Main thread only.
class TpEllipseRenderer
{
public:
    explicit TpEllipseRenderer(TpEllipseDefinition& definition) : m_definition(definition) {}

    // A new picture, null for an ellipse without outline points or when the
    // engine draws nothing.
    qo::Reference<ilVQMemoryImg> render();
    // The outline of the last render outside fast mode, null before one.
    qo::Reference<ilVQMemoryImg> renderOutline() const { return m_outlineImage; }
    void setFastMode(bool fast) { m_fastMode = fast; }

private:
    TpEllipseDefinition& m_definition;
    qo::Reference<ilVQMemoryImg> m_outlineImage;
    bool m_fastMode = false;
};
