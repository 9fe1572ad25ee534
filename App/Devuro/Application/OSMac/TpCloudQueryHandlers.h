#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "qoIString.h"
#include "qoTimeOfDay.h"

// Observers of the lists of documents in the cloud container, and the two
// handlers that would list them.  There is no metadata query of the cloud
// container on this platform: starting a query fails, the handlers stay idle
// and their observers hear nothing.

class ICloudQueryObserver
{
public:
    struct FileInfo
    {
        qoString::IString path;
        qoString::IString thumbnailPath;
        qoString::IString fileName;
    };

    virtual ~ICloudQueryObserver();
    // Most recently changed first, files not downloaded yet last.
    virtual void queryFinished(const std::vector<FileInfo>& files) = 0;
};

class IQueryObserver
{
public:
    struct QueryFileRecord
    {
        qoString::IString displayName;
        uint64_t fileSize = 0;
        qoTimeOfDay creationTime;
        qoTimeOfDay contentChangeTime;
    };

    virtual ~IQueryObserver();
    // By path.
    virtual void queryFinished(const std::map<qoString::IString, QueryFileRecord>& files) = 0;
};

// Reports to an ICloudQueryObserver.
class TpCloudQueryHandler
{
public:
    explicit TpCloudQueryHandler(ICloudQueryObserver* observer);
    void startQuery();
    void stopQuery();
};

// Reports to an IQueryObserver.
class TpCocoaQueryHandler
{
public:
    explicit TpCocoaQueryHandler(IQueryObserver* observer);
    void startQuery();
    void stopQuery();
};
