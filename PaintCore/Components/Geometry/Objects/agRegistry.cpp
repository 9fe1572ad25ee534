#include "agObject.h"

#include <cstring>

ag_class_record* ag__class_table[AG_CLASS_TABLE_SIZE];

const char* ag_name(unsigned id)
{
    const ag_class_record* record = id >= 1 ? ag_get_class_record(id) : nullptr;
    return record ? record->name : nullptr;
}

int ag_id(const char* name)
{
    if (!name)
        return 0;
    for (int id = 1; id < AG_CLASS_TABLE_SIZE; ++id)
        if (ag__class_table[id] && ag__class_table[id]->name && std::strcmp(ag__class_table[id]->name, name) == 0)
            return id;
    return 0;
}

int ag_id_object(const void* ob)
{
    return ob ? static_cast<const ag_ob*>(ob)->id : 0;
}

int ag_child(unsigned id, int ancestor)
{
    if (ancestor == 0)
        return 0;
    // Parents are smaller ids in every registered tree, but a walk of at most the
    // table's size also ends on a record that names itself.
    for (int step = 0; step < AG_CLASS_TABLE_SIZE && id != 0; ++step) {
        const ag_class_record* record = ag_get_class_record(id);
        if (!record)
            return 0;
        if (int(id) == ancestor)
            return 1;
        id = unsigned(record->parent);
    }
    return 0;
}

int ag_check_class_rec(int id, int parent, const char* name, int size)
{
    const ag_class_record* record = ag_get_class_record(unsigned(id));
    if (!record)
        return 4;
    if (record->parent != parent)
        return 1;
    if (record->size != size)
        return 3;
    if (!record->name || !name || std::strcmp(record->name, name) != 0)
        return 2;
    return 0;
}

void ag__register_record(ag_class_record** table, int id, int parent, ag_class_record* record)
{
    if (!table || id < 1 || id >= AG_CLASS_TABLE_SIZE)
        return;
    record->parent = parent;
    table[id] = record;
}

int ag_register_class(int id, int parent, ag_class_record* record)
{
    if (id < 36 || id >= AG_CLASS_TABLE_SIZE || ag__class_table[id] || !record || !ag_get_class_record(unsigned(parent)))
        return -1;
    ag__register_record(ag__class_table, id, parent, record);
    return 0;
}

ag_class_record** ag__init_object()
{
    std::memset(ag__class_table, 0, sizeof ag__class_table);
    ag__register_OB_ID(ag__class_table);
    ag__register_GOB_ID(ag__class_table);
    ag__register_POB_ID(ag__class_table);
    ag__register_POB1_ID(ag__class_table);
    ag__register_POB2_ID(ag__class_table);
    return ag__class_table;
}
