#pragma once

#include "qoIString.h"
#include "qoMap.h"
#include "qoPersistentData.h"

// Persistent data by name, in ascending name order.  The map owns its objects
// and deletes them when it is destroyed.
class qoPersistentDataMap : public qo::map<qoString::IString, qoPersistentData*>
{
public:
    qoPersistentDataMap() = default;
    ~qoPersistentDataMap();
    qoPersistentDataMap(const qoPersistentDataMap&) = delete;
    qoPersistentDataMap& operator=(const qoPersistentDataMap&) = delete;
};
