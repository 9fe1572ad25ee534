/*
 * Frees the current objects when the map is destroyed and sets displaced ones aside until then.
 */
#include "qoPersistentDataMap.h"

qoPersistentDataMap::qoPersistentDataMap() = default;

qoPersistentDataMap::~qoPersistentDataMap()
{
    for (iterator it = begin(); it != end(); ++it)
        delete it.value();
}

void qoPersistentDataMap::replace(const qoString::IString& name, qoPersistentData* data)
{
    iterator it = find(name);
    // Storing the same object again must not set it aside, or it would be deleted twice.
    if (it != end() && it.value() != data)
        m_replaced.emplace_back(it.value());
    (*this)[name] = data;
}
