#pragma once

class qoActionEvent;

// Makes an empty event from its type code, for a recording being read.
class qoEventFactory
{
public:
    virtual ~qoEventFactory();

    // An event with default fields; null for a code no kind has.
    virtual qoActionEvent* createEvent(unsigned short code) = 0;

    // The application's factory (TpEventFactory), made on first use.
    static qoEventFactory* instance();
};
