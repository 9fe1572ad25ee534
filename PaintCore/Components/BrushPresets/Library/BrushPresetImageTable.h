#pragma once

#include <map>
#include <vector>

#include "BrushPresetTableBase.h"
#include "qoData.h"
#include "qoReference.h"

// What the icon and texture tables share: records of images keyed by an id
// compared without case, listed in load and insertion order and found through
// an index of their lower-cased ids.  Loading reads ids, names and flags only;
// a record reads its image bytes through its table the first time its image
// is asked for.  Record is the table's record class; it lets this class reach
// its id, name, flags and table.  Made for the icon and the texture record.
template <class Record>
class BrushPresetImageTable : public BrushPresetTableBase
{
public:
    ~BrushPresetImageTable() override;

    // Empties the list and the index; the rows stay.  Records held elsewhere
    // no longer read through this table.
    void clear() override;
    // Lists a record for each row of a version-100 file (what was listed goes);
    // no image bytes are read.
    bool load(int tier) override;

    // kDatabase writes the row unless the id is held already; kMemory lists
    // the record and points the index at it.  What an id held already does
    // depends on the table (see the constructor).
    bool add(const qo::Reference<Record>& record, int flags);
    // The row of a record whose id is not held yet: its id, then its contents
    // (writeRow), landing together.  True, nothing written, for a held id.
    bool insertRow(Record* record);
    // Reads the bytes of one image column of the row with the id into data;
    // a blob too large to be an image is not even fetched.  False when there
    // is no such row, or for a file of an older layout.
    bool readImageBytes(const wchar_t* column, const qoString::IString& id, qo::Reference<qoData>& data) const;

    qo::Reference<Record> find(const qoString::IString& id) const;
    bool exists(const qoString::IString& id) const;
    size_t getCount() const { return m_records.size(); }
    qo::Reference<Record> at(size_t index) const;
    // kDatabase deletes the row, then kMemory drops the record; false, nothing
    // changed, for an id not held or a row that cannot be deleted.
    bool remove(const qoString::IString& id, int flags);
    // The row first, the record once the row is written.
    bool setPersonalizedName(const qoString::IString& id, const qoString::IString& name);

protected:
    // With heldIdsListedAgain, add lists a record whose id is held already
    // (the list then holds both, the index the new one); without, it refuses
    // the record and changes nothing.
    BrushPresetImageTable(const wchar_t* columns, bool heldIdsListedAgain);
    // Writes the record's images (encoded upright), name and flags into its row.
    virtual bool writeRow(Record* record) = 0;

private:
    static qoString::IString key(const qoString::IString& id);

    const bool m_heldIdsListedAgain;
    std::vector<qo::Reference<Record>> m_records;
    std::map<qoString::IString, qo::Reference<Record>> m_index; // by lower-cased id
};
