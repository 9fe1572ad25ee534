#include "qoPersistentDataMap.h"

qoPersistentDataMap::~qoPersistentDataMap()
{
    for (iterator it = begin(); it != end(); ++it)
        delete it.value();
}
