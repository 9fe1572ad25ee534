#pragma once

#include "BrushPresetImageTable.h"
#include "ilVQMemoryImg.h"
#include "qoReferenceCount.h"

// One brush icon: its id, its images in a normal and a high resolution with
// their PNG bytes, the user's name for it and its flags.
class BrushPresetIcon : public qo::ReferenceCount
{
public:
    explicit BrushPresetIcon(const qoString::IString& id);
    ~BrushPresetIcon() override;

    const qoString::IString& getId() const { return m_id; }
    int getFlags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }
    const qoString::IString& getPersonalizedName() const { return m_personalizedName; }
    void setPersonalizedName(const qoString::IString& name) { m_personalizedName = name; }
    BrushPresetImageTable<BrushPresetIcon>* getTable() const { return m_table; }

    // Gives a resolution its image; flipped says it is upside down against
    // the stored form.
    void setImage(bool hd, ilVQMemoryImg* image, bool flipped);
    // The image of that resolution in the requested orientation, read and
    // decoded on first use and flipped in place when the orientation
    // changes; null when there is none.  No fallback between resolutions.
    // The image belongs to the record.
    ilVQMemoryImg* getIcon(bool hd, bool flipped);

private:
    friend class BrushPresetImageTable<BrushPresetIcon>;
    friend class BrushPresetIconTable;
    struct Slot {
        qo::Reference<ilVQMemoryImg> image;
        qo::Reference<qoData> data; // PNG bytes between reading and decoding, or after encoding
        bool flipped = false;
    };
    Slot& slot(bool hd) { return hd ? m_hd : m_normal; }
    static const wchar_t* column(bool hd) { return hd ? L"imgHD" : L"img"; }

    qoString::IString m_id;
    Slot m_normal;
    Slot m_hd;
    int m_flags = 0;
    qoString::IString m_personalizedName;
    BrushPresetImageTable<BrushPresetIcon>* m_table = nullptr; // not owned; cleared when the table lets go
};

// The "Icons" table: brush icons as PNG in a normal and a high resolution, keyed
// by an id compared without case.  Loading reads ids, names and flags only; an
// image is read from the file the first time it is asked for, decoded once and
// kept decoded.  Adding an id held already lists the new record too.
class BrushPresetIconTable : public BrushPresetImageTable<BrushPresetIcon>
{
public:
    using BrushIcon = BrushPresetIcon;
    static const wchar_t* const kColumns;
    // Bit of the flags column: the user added the icon (clear for built-in icons).
    static constexpr int kUserIcon = 1;

    BrushPresetIconTable();

    // Writes images (encoded upright), name and flags of the record's row.
    bool update(BrushIcon* icon);
    // Reads one resolution's PNG bytes into the record.
    bool loadIcon(BrushIcon* icon, bool hd);

    qo::Reference<BrushIcon> getIcon(const qoString::IString& id) const { return find(id); }
    qo::Reference<BrushIcon> getIconAt(size_t index) const { return at(index); }
    // Row first, memory after it succeeded; false for an id not held.
    bool deleteIcon(const qoString::IString& id) { return remove(id, kDatabase | kMemory); }

private:
    bool writeRow(BrushIcon* icon) override { return update(icon); }
};
