#pragma once

#include <map>
#include <vector>

#include "BrushPresetTableBase.h"
#include "qoReferenceCount.h"

class BrushPreset;
class BrushPresetSetTable;
class BrushPresetTable;

// A table of brush-to-set memberships ("Brush_BrushSet_Map",
// "Brush_BrushSet_MapFactoryDefaults"), each over the brush table whose ids
// its rows name and paired with the set table of the same default flag.  In a
// library that stands alone, loading fills the paired table's sets with their
// brushes; in a user file the rows are changes to the factory memberships,
// kept as items for the composer.
class BrushPresetSetMapTable : public BrushPresetTableBase
{
public:
    static const wchar_t* const kColumns;

    // One row: a brush (by id) in a set (by uuid) at an order.
    class BrushPresetSetMapItem : public qo::ReferenceCount
    {
    public:
        BrushPresetSetMapItem(const qoString::IString& brushUUID, const qoString::IString& setUUID, double setIndex,
                              int op)
            : m_brushUUID(brushUUID), m_setUUID(setUUID), m_setIndex(setIndex), m_op(op)
        {
        }

        qoString::IString m_brushUUID;
        qoString::IString m_setUUID;
        double m_setIndex;
        int m_op;
    };
    using ItemList = std::vector<qo::Reference<BrushPresetSetMapItem>>;
    using Renames = std::map<qoString::IString, qoString::IString>;

    BrushPresetSetMapTable();

    void setBrushTable(BrushPresetTable* table) { m_brushTable = table; }
    BrushPresetTable* getBrushTable() const { return m_brushTable; }

    // Empties the items; the rows and the sets stay.
    void clear() override;
    // Keeps the argument and reads the rows (_load).
    bool load(int tier) override;
    bool _load();
    // Appends every row to items, in row order; the list is not emptied first.
    bool load(ItemList& items) const;
    // Rewrites the table in the current layout; 0 when done, else failure.
    int migrate(BrushPresetMigrateContext& context) override;

    const ItemList& getItems() const { return m_items; }

    // Op 0 adds the brush to a set of the paired table before position (kAtEnd:
    // at the end), moving the rows after it up by one; another op writes one
    // change row and touches no set.  The order is used when above 0, else
    // position + 1.
    bool insertAt(BrushPreset* brush, const qoString::IString& setUuid, unsigned long position, int flags, int op,
                  double order);
    // The brush's membership of the set, or of every set with an empty uuid.
    bool deleteItem(const qoString::IString& brushId, const qoString::IString& setUuid, int flags);
    // Mode 3 records a move as a change row with the order (current op 1 or 3
    // updates the row, 0 adds one with op 3).  Any other mode moves the brush
    // within its set so that it lands before the brush at target (kAtEnd: at
    // the end) and numbers the set's rows 1, 2, 3 ...
    bool moveItem(const qoString::IString& brushId, const qoString::IString& setUuid, unsigned long target,
                  int flags, int mode, int currentOp, double order);
    // From another map table (its items with fromMemory, else its rows), brush
    // ids renamed where renames gives a new one; renumber numbers each set's
    // rows from 1, else the orders are kept (as integers).
    bool resetTo(const BrushPresetSetMapTable& source, bool fromMemory, int flags, const Renames* renames,
                 bool renumber);

    unsigned int getTableRowCount() const;
    bool insertRecord(const qoString::IString& brushId, const qoString::IString& setUuid, int op, double order);
    bool updateRecord(const qoString::IString& brushId, const qoString::IString& setUuid, int op, double order);
    bool updateRecordOrder(const qoString::IString& brushId, const qoString::IString& setUuid, double order);
    bool deleteRecord(const qoString::IString& brushId, const qoString::IString& setUuid);
    // True when the query ran; op is 0 when there is no row.
    bool getRecordOp(const qoString::IString& brushId, const qoString::IString& setUuid, int& op) const;

private:
    BrushPresetSetTable* pairedSetTable() const;
    // The rows a statement gives, with the set uuid bound first when there is one.
    bool readRows(const qoString::IString& sql, const qoString::IString* setUuid, ItemList& items) const;
    bool deleteRows(const qoString::IString& brushId, const qoString::IString& setUuid) const;

    ItemList m_items;
    BrushPresetTable* m_brushTable = nullptr; // not owned
    int m_loadTier = 0;
};
