#pragma once

#include <map>

#include "ITimelinePanel.h"
#include "ITimelineScrollBarDelegate.h"
#include "TpHorizontalPanel.h"
#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"

class ITimelinePanelDelegate;
class TpButton;
class TpEditBox;
class TpFrameThumbsBarLayout;
class TpTimelineScrollBar;

namespace qoUI {
class NumEditBox;
class WindowUpdateContext;
} // namespace qoUI

// The flipbook's bar pane, docked under the canvas: the frame-edit buttons
// with the first-frame and playback-start boxes at its left, the range bar
// in the middle, and at its right the playback-end and frame-count boxes,
// the auto-keyframe and loop toggles, the transport and the ghost toggles
// with their counts.  It reads every number through its delegate and sends
// every change through it; it owns none of the flipbook's state.
class TpTimelinePanel : public TpHorizontalPanel, public ITimelinePanel, public ITimelineScrollBarDelegate
{
public:
    enum ButtonId : unsigned int {
        kAddKeyFrame = 1,
        kInsertEmptyFrame = 2,
        kDuplicateKeyFrame = 3,
        kDeleteFrame = 4,
        kGotoStart = 5,
        kPreviousFrame = 6,
        kNextFrame = 7,
        kPlay = 8,
        kPlayAll = 9,
        kGhostPrevious = 10,
        kGhostNext = 11,
        kAutoKeyframe = 12,
        kLoop = 13,
    };
    static constexpr int kContentHeight = 106;
    // The palettes on both sides of the middle column.
    static constexpr int kPalettesWidth = 280;
    // Layout units per frame of the playback range.
    static constexpr int kFrameWidth = 20;

    TpTimelinePanel();
    ~TpTimelinePanel() override;

    // The pane manager makes the one timeline pane on its first request.
    static void registerPane();

    // ---- ITimelinePanel --------------------------------------------------------
    void setDelegate(ITimelinePanelDelegate* delegate) override { m_delegate = delegate; }
    // The middle column is the pane's width less the palettes and grips.
    void setDefaultWidth(int width) override;
    void reloadContent(int flags) override;
    void clearContent() override {}
    void syncFrameContent(unsigned int frame) override;
    void syncFrameSelection() override;
    void setPlaybackMode(bool playing) override;
    unsigned int getFrameNumber() const override { return m_shownFrameCount; }
    void refresh() override;
    bool isRealized() const override { return qoUI::Window::isRealized(); }

    // A command's hot key text changed: the tooltip of its button follows.
    void updateButtonTooltip(int command);
    void onButtonClicked(unsigned int id);
    // A value typed into one of the boxes, checked against the range rules.
    void onEditBoxValueChanged(TpEditBox* box, const qoString::IString& text);

    // ---- ITimelineScrollBarDelegate --------------------------------------------
    bool validateStartNumber(int& start) override;
    bool validateEndNumber(int& end) override;
    void onScroll(int start) override;
    void onStartChanged(int start) override;
    void onEndChanged(int end) override;

    // ---- the pane --------------------------------------------------------------
    void onInit() override;
    void onWindowCreated(qoUI::Window* window) override;
    bool onVisitBegin(qoUI::ILayoutItemVisitContext* ctx) override;
    // After an update: the shadows along the middle column's edges.
    void onVisitEnd(qoUI::ILayoutItemVisitContext* ctx) override;
    bool isMoveGrip(qoUI::WindowLayoutItem* item) override;
    bool getDefaultPosition(qoLinear::Point2& out) const override;
    int getDefaultDockPos() const override { return 2; }
    int contentHeight() const override { return kContentHeight; }
    bool resizable() const override { return true; }
    void contentWidthRange(int& min, int& max) const override;
    bool onContentResizing(int width) override;
    qoString::IString getLeftCaptionItemResource(int set, int state) override;
    qoString::IString getRightCaptionItemResource(int set, int state) override;
    void initContentLayoutReps() override;
    void updateContentLayoutReps() override {}

    int defaultWidth() const { return m_defaultWidth; }
    bool isPlaybackMode() const { return m_playbackMode; }
    TpButton* button(unsigned int id) const;
    TpEditBox* playbackStartBox() const { return m_playbackStartBox.get(); }
    TpEditBox* playbackEndBox() const { return m_playbackEndBox.get(); }
    TpEditBox* frameCountBox() const { return m_frameCountBox.get(); }
    TpTimelineScrollBar* scrollBar() const { return m_scrollBar.get(); }
    TpFrameThumbsBarLayout* frameStrip() const { return m_frameStrip.get(); }

private:
    qoUI::WindowLayout* buildLeftPalette();
    qoUI::WindowLayout* buildMiddleColumn();
    qoUI::WindowLayout* buildRightPalette();
    TpButton* addButton(unsigned int id, const char* name, const wchar_t* image, const qoString::IString& tip);
    TpButton* addToggle(unsigned int id, const char* name, const wchar_t* on, const wchar_t* off,
                        const wchar_t* tip, int height, bool toggled);
    TpEditBox* addEditBox(const char* name, const wchar_t* tip, bool editable, int value);
    qoUI::WindowLayoutItem* addGhostList(const char* name, unsigned int count, bool previous);
    void updateButtonStates();
    void setButtonLook(unsigned int id, const wchar_t* image, const qoString::IString& tip);
    qoString::IString playTip() const;
    // The number of frames the middle column shows at 20 units each.
    long long framesThatFit() const;
    // After a change of the range: the selection held inside it and all
    // but the range bar read again.
    void afterRangeChange(bool reloadBar);
    void setRange(long long start, long long end);
    void restoreBox(TpEditBox* box);
    void onGhostPrevNumberUpdate(int index);
    void onGhostNextNumberUpdate(int index);
    void drawShadow(int index, int x, qoUI::WindowUpdateContext& update);

    qoRTB::SignalClient m_client;
    qo::Reference<qoUI::NumEditBox> m_editBox;
    ITimelinePanelDelegate* m_delegate = nullptr;
    qo::Reference<qoUI::WindowLayout> m_contentRow;
    qo::Reference<qoUI::WindowLayoutItem> m_separators[3];
    qo::Reference<qoUI::WindowLayout> m_rightPalette;
    qo::Reference<qoUI::WindowLayout> m_middleColumn;
    qo::Reference<TpEditBox> m_playbackStartBox;
    qo::Reference<TpEditBox> m_playbackEndBox;
    qo::Reference<TpEditBox> m_firstFrameBox;
    qo::Reference<TpEditBox> m_frameCountBox;
    unsigned int m_shownFrameCount = 0;
    std::map<unsigned int, qo::Reference<TpButton>> m_buttons;
    qo::Reference<TpTimelineScrollBar> m_scrollBar;
    qo::Reference<TpFrameThumbsBarLayout> m_frameStrip;
    // Loaded on the first update: left and right of the middle column.
    qo::Reference<ilVQMemoryImg> m_shadows[2];
    int m_defaultWidth = 708;
    bool m_playbackMode = false;
};
