#pragma once

class ITimelinePanelDelegate;

// What the timeline controller asks of its pane.  The pane reads everything
// it shows through its delegate; these calls only say what to read again.
class ITimelinePanel
{
public:
    // What reloadContent reads again, as bits.
    enum ReloadFlags {
        kScrollBar = 1,
        kFrameStrip = 2,
        kRangeBoxes = 4,
        kFrameCountBox = 8,
        kEverything = 15,
    };

    virtual void setDelegate(ITimelinePanelDelegate* delegate) = 0;
    virtual void reloadContent(int flags) = 0;
    virtual void syncFrameContent(unsigned int frame) = 0;
    virtual void syncFrameSelection() = 0;
    virtual void setPlaybackMode(bool playing) = 0;
    // The frame count the pane showed last.
    virtual unsigned int getFrameNumber() const = 0;
    // The width the pane is laid out for when it is first shown.
    virtual void setDefaultWidth(int width) = 0;
    virtual void clearContent() = 0;
    virtual void refresh() = 0;
    // Whether the pane's window exists (false before its first show and
    // after it was closed).
    virtual bool isRealized() const = 0;

protected:
    ~ITimelinePanel() = default;
};
