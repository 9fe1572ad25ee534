#pragma once

#include "qoIString.h"

// What the progress dialog asks of the task it shows: the task runner's
// progress record, read on the main thread at each poll.
class TpProgressSource
{
public:
    virtual ~TpProgressSource();

    // 0 to 1.
    virtual float getProgress() const = 0;
    virtual bool isFinished() const = 0;
    // Asks the task to stop; it finishes on its own thread later.
    virtual void cancel() = 0;
    virtual bool cancelled() const = 0;
    // Whether the task allows cancelling now.
    virtual bool enableCancelButton() const = 0;
    // English, not yet localised.
    virtual qoString::IString getTitle() const = 0;
};
