#pragma once

class QAction;
class QEvent;
class QObject;

// What the application routes, as an event filter sees it: an event on its
// way to a window, or a menu item's action about to be carried out.
struct CocoaEvent
{
    enum Kind { kEvent = 0, kAction = 1 };

    Kind kind = kEvent;
    QObject* receiver = nullptr; // kEvent
    QEvent* event = nullptr;     // kEvent
    QAction* action = nullptr;   // kAction: the item chosen
};

// Asked before every event and action the application routes; true drops it.
// The flipbook playback installs one while it plays.
template <class Event>
class TpEventFilter
{
public:
    virtual ~TpEventFilter() = default;
    virtual bool ignoreEvent(Event* event) = 0;
};
