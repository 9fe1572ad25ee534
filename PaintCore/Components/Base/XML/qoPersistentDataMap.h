#pragma once

#include <memory>
#include <vector>

#include "qoIString.h"
#include "qoMap.h"
#include "qoPersistentData.h"

// Persistent data by name, in ascending name order.  The map owns its objects
// and deletes them when it is destroyed.
class qoPersistentDataMap : public qo::map<qoString::IString, qoPersistentData*>
{
public:
    qoPersistentDataMap();
    ~qoPersistentDataMap();
    qoPersistentDataMap(const qoPersistentDataMap&) = delete;
    qoPersistentDataMap& operator=(const qoPersistentDataMap&) = delete;

    // Puts data (now owned by the map) under name.  An object the name held
    // before is kept alive until the map is destroyed, since callers may still
    // hold addresses inside it.
    void replace(const qoString::IString& name, qoPersistentData* data);

private:
    std::vector<std::unique_ptr<qoPersistentData>> m_replaced;
};
