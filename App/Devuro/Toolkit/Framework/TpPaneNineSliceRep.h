#pragma once

#include "TpPaneGenericItemRep.h"

// A named-image rep whose images are stretched to its item's size in pixels
// by nine-slice: the corners kept, the edges and the centre tiled.  An image
// is made again only when that size changes.
class TpPaneNineSliceRep : public TpPaneGenericItemRep
{
public:
    TpPaneNineSliceRep(const qoString::CString& name, const qoString::IString& normal, const qoString::IString& over,
                       const qoString::IString& pressed, const qoString::IString& disabled);
    ~TpPaneNineSliceRep() override;

    // The widths of the left and right columns, and the heights of the top
    // row (first) and of the bottom row (second), in points.
    void setSliceParam(const unsigned int* xSlices, const unsigned int* ySlices);

    // Takes the item's size in pixels (points doubled at high density); a new
    // size marks the rep dirty.
    void update(const qoUI::WindowLayoutItem* item) override;
    qoUI::Image* stateImage() override;
    qo::Reference<qoUI::Image> stateImage(EState state) override;

    int targetWidth() const { return m_targetWidth; }
    int targetHeight() const { return m_targetHeight; }

protected:
    // A new size in pixels marks the rep dirty; the same changes nothing.
    void setTargetSize(int width, int height);

private:
    unsigned int m_xSlices[2] = {0, 0};
    unsigned int m_ySlices[2] = {0, 0}; // far end of y, then y 0
    int m_targetWidth = 0;
    int m_targetHeight = 0;
};
