#pragma once

#include <map>
#include <vector>

#include "BrushPresetTableBase.h"
#include "ilVQMemoryImg.h"
#include "qoReferenceCount.h"

// The "Icons" table: brush icons as PNG in a normal and a high resolution, keyed
// by an id compared without case.  Loading reads ids, names and flags only; an
// image is read from the file the first time it is asked for, decoded once and
// kept decoded.
class BrushPresetIconTable : public BrushPresetTableBase
{
public:
    static const wchar_t* const kColumns;
    // Bit of the flags column: the user added the icon (clear for built-in icons).
    static constexpr int kUserIcon = 1;

    class BrushIcon : public qo::ReferenceCount
    {
    public:
        explicit BrushIcon(const qoString::IString& id);
        ~BrushIcon() override;

        const qoString::IString& getId() const { return m_id; }
        int getFlags() const { return m_flags; }
        void setFlags(int flags) { m_flags = flags; }
        const qoString::IString& getPersonalizedName() const { return m_personalizedName; }
        void setPersonalizedName(const qoString::IString& name) { m_personalizedName = name; }
        BrushPresetIconTable* getTable() const { return m_table; }

        // Gives a resolution its image; flipped says it is upside down against
        // the stored form.
        void setImage(bool hd, ilVQMemoryImg* image, bool flipped);
        // The image of that resolution in the requested orientation, read and
        // decoded on first use and flipped in place when the orientation
        // changes; null when there is none.  No fallback between resolutions.
        // The image belongs to the record.
        ilVQMemoryImg* getIcon(bool hd, bool flipped);

    private:
        friend class BrushPresetIconTable;
        struct Slot {
            qo::Reference<ilVQMemoryImg> image;
            qo::Reference<qoData> data; // PNG bytes between reading and decoding, or after encoding
            bool flipped = false;
        };
        Slot& slot(bool hd) { return hd ? m_hd : m_normal; }

        qoString::IString m_id;
        Slot m_normal;
        Slot m_hd;
        int m_flags = 0;
        qoString::IString m_personalizedName;
        BrushPresetIconTable* m_table = nullptr; // not owned; cleared when the table lets go
    };

    BrushPresetIconTable();
    ~BrushPresetIconTable() override;

    // Empties the list and the index; the rows stay.
    void clear() override;
    // Lists a record for each row of a version-100 file (what was listed goes);
    // no image bytes are read.
    bool load(int tier) override;

    // kDatabase writes the row unless the id is held already; kMemory appends
    // the record and points the index at it (a held id is then listed twice).
    bool add(const qo::Reference<BrushIcon>& icon, int flags);
    bool insertRow(BrushIcon* icon);
    // Writes images (encoded upright), name and flags of the record's row.
    bool update(BrushIcon* icon);
    // Reads one resolution's PNG bytes into the record.
    bool loadIcon(BrushIcon* icon, bool hd);

    qo::Reference<BrushIcon> getIcon(const qoString::IString& id) const;
    bool exists(const qoString::IString& id) const;
    size_t getCount() const { return m_icons.size(); }
    qo::Reference<BrushIcon> getIconAt(size_t index) const;
    // Row first, memory after it succeeded; false for an id not held.
    bool deleteIcon(const qoString::IString& id);
    bool setPersonalizedName(const qoString::IString& id, const qoString::IString& name);

private:
    static qoString::IString key(const qoString::IString& id);

    std::vector<qo::Reference<BrushIcon>> m_icons;
    std::map<qoString::IString, qo::Reference<BrushIcon>> m_index; // by lower-cased id
};
