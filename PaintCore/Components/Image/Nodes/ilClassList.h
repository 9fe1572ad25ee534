#pragma once

// One constant record per image class: its name and its parent class's record.
// Records are constant-initialised, so images built before main (the null image)
// can already ask for them.
struct ilClassList {
    const char* m_name;
    const ilClassList* m_parent;

    // 1 when target is this record, 2 for the parent, 3 for the grandparent and so
    // on; 0 when this class does not derive from target.
    constexpr int find(const ilClassList* target) const
    {
        int distance = 1;
        for (const ilClassList* record = this; record; record = record->m_parent, ++distance) {
            if (record == target)
                return distance;
        }
        return 0;
    }
};
