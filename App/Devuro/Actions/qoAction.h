#pragma once

#include "qoCString.h"
#include "qoVector.h"

class qoActionEvent;
class qoDictionary;

// One user operation that changes the document, the view, the brush or the
// colour.  Whoever the user operated creates it and hands it to the playback
// manager, which performs it and keeps it while a recording runs.  It
// describes itself as a property dictionary, from which the action factory
// makes it again under its registered type name.
//
// Every action class follows one contract: a static
// createInstance(properties, events) registered with the factory by a static
// initialiser, which constructs the action with its defaults, then calls
// setProperties when there are properties and setEvents when there are
// events; properties() calls its base's and adds its own keys;
// setProperties(d) calls its base's and reads each of its keys present.
class qoAction
{
public:
    // The start time is the recording's time stamp now: -1 while no recording
    // runs, and such an action is never recorded.
    qoAction();
    virtual ~qoAction(); // deletes the events
    qoAction(const qoAction&) = delete;
    qoAction& operator=(const qoAction&) = delete;

    // The base ignores the dictionary.
    virtual void setProperties(qoDictionary* properties);
    // A plain action cannot be interrupted: null.
    virtual qoAction* interruptAction();
    // Carries the operation out; false when it could not.
    virtual bool performAction() = 0;
    // A new dictionary the caller releases; the base gives null.
    virtual qoDictionary* properties();
    // The name the class is registered under.
    virtual qoString::CString stringName() const = 0;
    // Writes each event's description into the diagnostic trace "actions".
    virtual void describeEvents();

    // Replaces the events (deleting those held) and takes ownership of the new ones.
    void setEvents(const qo::vector<qoActionEvent*>& events);
    const qo::vector<qoActionEvent*>& events() const { return m_events; }

    // Seconds since the recording began when the action was made, or the
    // time a loaded recording gives it.
    float startTime() const { return m_startTime; }
    void setStartTime(float seconds) { m_startTime = seconds; }

    // Deletes the action; nothing for null.
    static void destroy(qoAction* action);

protected:
    float m_startTime;
    qo::vector<qoActionEvent*> m_events;
    // The event a loop over m_events is visiting; meaningless outside one.
    qoActionEvent** m_eventCursor = nullptr;
};
