#pragma once

#include "ZizeRegion.h"

namespace Zize {

// One stroke of the pen: its points in order.
class Stroke : public Region<Point>
{
public:
    void addElementAtHead(const Point& point) override { addAtHead(point); }
    void updateBindingRectangle(const Point& point) override { m_bindingRectangle.widen(BindingRectangle(point)); }
};

// One layer of the pen document: its strokes in order.
class Layer : public AnnotatedRegion<Stroke>
{
public:
    void addElementAtHead(const Stroke& stroke) override { addAtHead(stroke); }
    void updateBindingRectangle(const Stroke& stroke) override
    {
        m_bindingRectangle.widen(stroke.getBindingRectangle());
    }
};

// A pen document: its layers in order, and whether a reader read the whole
// file (nothing of an incomplete document is drawn).
class Document : public AnnotatedRegion<Layer>
{
public:
    void addElementAtHead(const Layer& layer) override { addAtHead(layer); }
    void updateBindingRectangle(const Layer& layer) override
    {
        m_bindingRectangle.widen(layer.getBindingRectangle());
    }

    Property<bool> m_complete{false};
};

} // namespace Zize
