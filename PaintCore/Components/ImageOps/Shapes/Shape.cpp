#include "Shape.h"

#include <cstdio>

Shape::Shape(Shape* source)
    : m_active(source->m_active),
      m_parms(source->m_parms ? new ShapeImageParms(*source->m_parms) : nullptr),
      m_parmsDirty(source->m_parmsDirty)
{
}

void Shape::Render(bool, bool)
{
    m_parmsDirty = false;
}

bool Shape::GetShapeBound(ilTile&) const
{
    return false;
}

void Shape::debug() const
{
    std::printf("\t Shape[%p] active[%d]\n", static_cast<const void*>(this), m_active ? 1 : 0);
}
