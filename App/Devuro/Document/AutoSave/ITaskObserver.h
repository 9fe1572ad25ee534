#pragma once

// Told on the main thread when an auto-save task it watches has ended; written
// says whether its file was written whole (false also for a cancelled task).
class ITaskObserver
{
public:
    virtual ~ITaskObserver() = default;
    virtual void onComplete(int taskId, bool written) = 0;
};
