/*
 * Filters log messages before they reach the installed writer. log and wlog both ask passes first,
 * and only then collect their arguments and forward them. The switch, the category map and the
 * writer are static state, independent of each other, so they can be set up in whatever order
 * suits the caller.
 */
#include "qoLog.h"

#include <cstring>

bool qoLog::sm_loggingEnabled = false;
qo::map<const char*, bool, qoLog::categoryLess>* qoLog::sm_enabledCategories = nullptr;
qoLogWriter* qoLog::sm_writer = nullptr;

// The keys are pointers, so without this the map would order them by address and miss an equal
// name stored elsewhere.
bool qoLog::categoryLess::operator()(const char* a, const char* b) const
{
    return std::strcmp(a, b) < 0;
}

void qoLog::enable()
{
    sm_loggingEnabled = true;
}

void qoLog::disable()
{
    sm_loggingEnabled = false;
}

bool qoLog::isEnabled()
{
    return sm_loggingEnabled;
}

void qoLog::enableCategory(const char* name)
{
    if (!sm_enabledCategories)
        sm_enabledCategories = new qo::map<const char*, bool, categoryLess>;
    (*sm_enabledCategories)[name] = true;
}

bool qoLog::isCategoryEnabled(const char* name)
{
    if (!sm_enabledCategories)
        return false;
    // Uses find rather than indexing, so asking about an unknown category does not add it to the
    // map.
    auto found = sm_enabledCategories->find(name);
    return found != sm_enabledCategories->end() && found.value();
}

void qoLog::setLogWriter(qoLogWriter* writer)
{
    sm_writer = writer;
}

qoLogWriter* qoLog::getLogWriter()
{
    return sm_writer;
}

bool qoLog::passes(const char* category)
{
    // The writer is tested here, which is what lets log and wlog use sm_writer without a check of
    // their own.
    return sm_loggingEnabled && sm_writer && isCategoryEnabled(category);
}

void qoLog::log(const char* category, const char* format, ...)
{
    if (!passes(category))
        return;
    va_list arguments;
    va_start(arguments, format);
    sm_writer->log(category, format, arguments);
    va_end(arguments);
}

void qoLog::wlog(const char* category, const wchar_t* format, ...)
{
    if (!passes(category))
        return;
    va_list arguments;
    va_start(arguments, format);
    sm_writer->wlog(category, format, arguments);
    va_end(arguments);
}
