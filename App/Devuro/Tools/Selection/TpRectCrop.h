#pragma once

#include "TpRectSelect.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"

// Tool 14: the classic crop, "CropTool", recorded as the "Crop" action.  A
// rectangle drawn with it stays a marquee (lift mode off) with a button next
// to its top-right corner that crops the canvas to it.  A pen down on the
// button without a selection toggles the lift mode; with floating pixels it
// turns them back into a marquee.
class TpRectCrop : public TpRectSelect
{
public:
    static constexpr unsigned kToolId = 14;
    // Between the region's corner or the view's right edge and the button.
    static constexpr int kButtonGap = 15;

    using TpRectSelect::TpRectSelect;
    ~TpRectCrop() override;
    // The tool manager's classic crop tool; null without one.
    static TpRectCrop* find();

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "CropTool"; }
    bool init() override;
    bool exit() override;
    void DoCursor(float x, float y) override;
    void onDown(float x, float y) override;
    void onUp(float x, float y) override;
    void updateOverlayPosition() override;

    // A marquee with a region: the view draws its crop bound.
    bool isCropRegionSelected() const;
    // The button's top-left corner in view pixels, and its picture's size.
    int buttonX() const { return m_buttonX; }
    int buttonY() const { return m_buttonY; }
    int buttonWidth() const;
    int buttonHeight() const;

protected:
    TpSelectActionBase* createAction() override;
    bool pointInButton(float x, float y) override;

private:
    void loadImages();
    void removeOverlays();

    qo::Reference<ilVQMemoryImg> m_buttonImage;
    qo::Reference<ilVQMemoryImg> m_buttonHoverImage;
    // The handles of the viewer they were added to (compared, not reached:
    // a view goes with its document).
    const void* m_overlayViewer = nullptr;
    void* m_buttonOverlay = nullptr;
    void* m_hoverOverlay = nullptr;
    int m_buttonX = 0;
    int m_buttonY = 0;
    bool m_buttonHover = false;
};
