#pragma once

// What the timeline's range bar offers its owner while the user drags it.
// The validations may correct the proposed frame number in place; false
// refuses the change.
class ITimelineScrollBarDelegate
{
public:
    virtual bool validateStartNumber(int& start) = 0;
    virtual bool validateEndNumber(int& end) = 0;
    // The range moved as a whole to begin at start, keeping its length.
    virtual void onScroll(int start) = 0;
    virtual void onStartChanged(int start) = 0;
    virtual void onEndChanged(int end) = 0;

protected:
    ~ITimelineScrollBarDelegate() = default;
};
