#pragma once

#include <memory>

#include "PaintColor.h"
#include "TpFillManipulator.h"

class TpColorManipulatorOverlay;

// A colour stop of the gradient on the canvas: a disc of its colour in a
// ring, with its delete button beside it at right angles to the gradient,
// joined to it by the shared dotted connector while shown.
class TpColorManipulator : public TpFillManipulator
{
public:
    TpColorManipulator();
    ~TpColorManipulator() override;

    void create() override;
    void createChild() override;
    void setPosition(const Point& p) override;
    void initSize() override { m_width = m_height = 42; }
    int getManipType() const override { return m_manipType; }
    void showChild() override;
    void hideChild() override;
    // The connector, then the delete button, then the stop.
    void getOverlayOrders(qo::vector<TpOverlayOrder>& list, int& next) const override;
    // The delete button's centre, beside the stop across the gradient.
    Point cacluateChildPos() override;
    qoString::IString getDefaultImageName() const override { return L"fill_color_point.png"; }
    qoString::IString getOverImageName() const override { return L"fill_color_point_over.png"; }
    qoString::IString getPressImageName() const override { return L"fill_color_point_over.png"; }

    virtual void setManipulatorType(FillManipulatorType type) { m_manipType = type; }
    // The connector picture shared by the gradient's stops; not owned.
    virtual void setConnectLine(ilVQMemoryImg* image) { m_connectLine = image; }
    virtual qoString::IString getMaskImageName() const { return L"fill_color_point_mask.png"; }
    virtual void createConnectLine();

    // Builds the state pictures anew from the stop's picture.
    void updateOverlay();
    // The connector's top-left corner, centred between stop and button.
    Point calculateConnectLinePos() const;
    // dy/dx of the gradient on the screen (the largest float when vertical).
    void setRotate(float slope);

    float slope() const { return m_slope; }
    const PaintColor& color() const { return m_color; }
    void setColor(const PaintColor& colour) { m_color = colour; }
    float colorPosition() const { return m_colorPosition; }
    void setColorPosition(float t) { m_colorPosition = t; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool noDelete() const { return m_noDelete; }
    void setNoDelete(bool noDelete) { m_noDelete = noDelete; }
    TpColorManipulatorOverlay& picture() { return *m_picture; }
    void* connectLineOverlay() const { return m_connectLineOverlay; }
    ilVQMemoryImg* rotatedConnectLine() const { return m_rotatedConnectLine.get(); }

protected:
    float m_slope = 0;
    PaintColor m_color;
    float m_colorPosition = 0;
    bool m_selected = false;
    std::unique_ptr<TpColorManipulatorOverlay> m_picture;
    qo::Reference<ilVQMemoryImg> m_connectLine;
    qo::Reference<ilVQMemoryImg> m_rotatedConnectLine;
    void* m_connectLineOverlay = nullptr;
    FillManipulatorType m_manipType = kColorManipulator;
    bool m_noDelete = false;
};

// The marker that shows where a click on the bar adds a stop: a stop
// without a delete button or connector.
class TpStartColorManipulator : public TpColorManipulator
{
public:
    TpStartColorManipulator();
    void createChild() override {}
    int getManipType() const override { return kStartColorManipulator; }
    void showChild() override {}
    void hideChild() override {}
    void setConnectLine(ilVQMemoryImg*) override {}
    void createConnectLine() override {}
};
