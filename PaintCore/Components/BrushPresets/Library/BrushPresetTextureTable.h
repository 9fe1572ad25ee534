#pragma once

#include <map>
#include <vector>

#include "BrushPresetTableBase.h"
#include "ilVQMemoryImg.h"
#include "qoReferenceCount.h"

// The "Textures" table: brush textures as PNG keyed by an id compared without
// case, with an image type in the low four bits of the flags.  Loading reads
// ids, names and flags only; an image is read and decoded on first use.
class BrushPresetTextureTable : public BrushPresetTableBase
{
public:
    static const wchar_t* const kColumns;

    class BrushTexture : public qo::ReferenceCount
    {
    public:
        explicit BrushTexture(const qoString::IString& id);
        ~BrushTexture() override;

        const qoString::IString& getId() const { return m_id; }
        unsigned getFlags() const { return m_flags; }
        void setFlags(unsigned flags) { m_flags = flags; }
        const qoString::IString& getPersonalizedName() const { return m_personalizedName; }
        void setPersonalizedName(const qoString::IString& name) { m_personalizedName = name; }
        BrushPresetTextureTable* getTable() const { return m_table; }

        // flipped says the image is upside down against the stored form.
        void setImage(ilVQMemoryImg* image, bool flipped);
        // The image in the requested orientation, read and decoded on first use
        // (bytes that do not decode are read again next time), flipped in place
        // when the orientation changes; null when there is none.
        ilVQMemoryImg* getImg(bool flipped);
        // A detached copy: same id, flags, name and orientation, copies of the
        // image and the bytes.
        qo::Reference<BrushTexture> replicate() const;

    private:
        friend class BrushPresetTextureTable;

        qoString::IString m_id;
        qo::Reference<ilVQMemoryImg> m_image;
        qo::Reference<qoData> m_data; // PNG bytes between reading and decoding, or after encoding
        unsigned m_flags = 0;
        bool m_flipped = false;
        qoString::IString m_personalizedName;
        BrushPresetTextureTable* m_table = nullptr; // not owned; cleared when the table lets go
    };

    BrushPresetTextureTable();
    ~BrushPresetTextureTable() override;

    // Empties the list and the index; the rows stay.
    void clear() override;
    // Lists a record for each row of a version-100 file (what was listed goes);
    // no image bytes are read.
    bool load(int tier) override;

    // kDatabase writes the row, kMemory lists the record; an id held already
    // gives false and changes nothing.
    bool add(const qo::Reference<BrushTexture>& texture, int flags);
    bool insertRow(BrushTexture* texture);
    // Writes image (encoded upright), name and flags of the record's row.
    bool saveTexture(BrushTexture* texture);
    bool loadTexture(BrushTexture* texture);

    qo::Reference<BrushTexture> getTexture(const qoString::IString& id) const;
    // Null, flags untouched, for an id not held; else the flags and the image.
    ilVQMemoryImg* get(const qoString::IString& id, unsigned& flags, bool flipped) const;
    bool exists(const qoString::IString& id) const;
    size_t getCount() const { return m_textures.size(); }
    qo::Reference<BrushTexture> getTextureAt(size_t index) const;
    // kDatabase deletes the row, kMemory drops the record; false for an id not held.
    bool deleteTexture(const qoString::IString& id, int flags = kDatabase | kMemory);
    bool setPersonalizedName(const qoString::IString& id, const qoString::IString& name);

private:
    static qoString::IString key(const qoString::IString& id);

    std::vector<qo::Reference<BrushTexture>> m_textures;
    std::map<qoString::IString, qo::Reference<BrushTexture>> m_index; // by lower-cased id
};
