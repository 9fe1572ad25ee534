#pragma once

#include "BrushPresetImageTable.h"
#include "ilVQMemoryImg.h"
#include "qoReferenceCount.h"

// One brush texture: its id, its image with its PNG bytes, the user's name
// for it and its flags, whose low four bits are the image type.
class BrushPresetTexture : public qo::ReferenceCount
{
public:
    explicit BrushPresetTexture(const qoString::IString& id);
    ~BrushPresetTexture() override;

    const qoString::IString& getId() const { return m_id; }
    unsigned getFlags() const { return m_flags; }
    void setFlags(unsigned flags) { m_flags = flags; }
    const qoString::IString& getPersonalizedName() const { return m_personalizedName; }
    void setPersonalizedName(const qoString::IString& name) { m_personalizedName = name; }
    BrushPresetImageTable<BrushPresetTexture>* getTable() const { return m_table; }

    // flipped says the image is upside down against the stored form.
    void setImage(ilVQMemoryImg* image, bool flipped);
    // The image in the requested orientation, read and decoded on first use
    // (bytes that do not decode are read again next time), flipped in place
    // when the orientation changes; null when there is none.
    ilVQMemoryImg* getImg(bool flipped);
    // A detached copy: same id, flags, name and orientation, copies of the
    // image and the bytes.
    qo::Reference<BrushPresetTexture> replicate() const;

private:
    friend class BrushPresetImageTable<BrushPresetTexture>;
    friend class BrushPresetTextureTable;

    qoString::IString m_id;
    qo::Reference<ilVQMemoryImg> m_image;
    qo::Reference<qoData> m_data; // PNG bytes between reading and decoding, or after encoding
    unsigned m_flags = 0;
    bool m_flipped = false;
    qoString::IString m_personalizedName;
    BrushPresetImageTable<BrushPresetTexture>* m_table = nullptr; // not owned; cleared when the table lets go
};

// The "Textures" table: brush textures as PNG keyed by an id compared without
// case, with an image type in the low four bits of the flags.  Loading reads
// ids, names and flags only; an image is read and decoded on first use.
// Adding an id held already is refused.
class BrushPresetTextureTable : public BrushPresetImageTable<BrushPresetTexture>
{
public:
    using BrushTexture = BrushPresetTexture;
    static const wchar_t* const kColumns;

    BrushPresetTextureTable();

    // Writes image (encoded upright), name and flags of the record's row.
    bool saveTexture(BrushTexture* texture);
    bool loadTexture(BrushTexture* texture);

    qo::Reference<BrushTexture> getTexture(const qoString::IString& id) const { return find(id); }
    // Null, flags untouched, for an id not held; else the flags and the image.
    ilVQMemoryImg* get(const qoString::IString& id, unsigned& flags, bool flipped) const;
    qo::Reference<BrushTexture> getTextureAt(size_t index) const { return at(index); }
    // kDatabase deletes the row, kMemory drops the record; false for an id not held.
    bool deleteTexture(const qoString::IString& id, int flags = kDatabase | kMemory) { return remove(id, flags); }

private:
    bool writeRow(BrushTexture* texture) override { return saveTexture(texture); }
};
