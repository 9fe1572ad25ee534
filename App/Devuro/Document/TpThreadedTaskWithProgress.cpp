#include "TpThreadedTaskWithProgress.h"

#include "TpThreadedTaskRunner.h"
#include "qoResourceManager.h"

TpThreadedTaskWithProgress::~TpThreadedTaskWithProgress() = default;

bool TpThreadedTaskWithProgress::enableCancelButton() const { return true; }

TpThreadedTaskWithProgress::Status TpThreadedTaskWithProgress::start()
{
    TpThreadedTaskRunner runner(*this);
    return runner.run();
}

bool TpThreadedTaskWithProgress::atLeastOneUnit(const TaskInfo& info, double side)
{
    return double(info.width) / side * (double(info.height) / side) * double(info.count) >= 1.0;
}

qoString::IString TpThreadedTaskWithProgress::localized(const wchar_t* title)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(title));
}
