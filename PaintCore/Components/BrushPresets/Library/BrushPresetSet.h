#pragma once

#include <map>
#include <vector>

#include "BrushPreset.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

class BrushPresetMigrateContext;
class BrushPresetSetTable;

// One brush set: a row of a brush-set table with the ordered brush ids the
// map table gives it.  Each brush id carries its own order, a number used
// only for sorting; the brush itself is looked up when it is first asked for,
// in the database of the set's table and then in that database's host.  The
// row's fields are read and written directly by the tables, the database and
// the composer.  Used on one thread.
class BrushPresetSet : public qo::ReferenceCount
{
public:
    // One brush of the set.
    class BrushItemInfo : public qo::ReferenceCount
    {
    public:
        BrushItemInfo(const qoString::IString& brushId, double order, const qo::Reference<BrushPreset>& brush)
            : m_brushId(brushId), m_order(order), m_brush(brush)
        {
        }

        qoString::IString m_brushId;
        double m_order;                   // the map table's setIndex
        qo::Reference<BrushPreset> m_brush; // empty until resolved
    };
    using ItemList = std::vector<qo::Reference<BrushItemInfo>>;
    // The all-ones position: not in the set.
    static constexpr unsigned long kNotFound = ~0UL;

    BrushPresetSet(const qoString::IString& uuid, const qoString::IString& name, double order,
                   const qoString::IString& personalizedName);
    ~BrushPresetSet() override;
    BrushPresetSet(const BrushPresetSet&) = delete;
    BrushPresetSet& operator=(const BrushPresetSet&) = delete;

    // The same fields and owner, and new items with the same ids, orders and
    // brushes in the same order.
    qo::Reference<BrushPresetSet> clone() const;

    // A null brush or a position outside -1 .. count gives false; -1 appends.
    // The order is the given one when above 0, else position + 1.
    bool insertAt(BrushPreset* brush, int position, double order);
    // Appends an item without a brush: the order when above 0, else count + 1.
    void addBrushId(const qoString::IString& id, double order);
    // Appends the brush with order count + 1; an empty reference is ignored.
    void addBrush(const qo::Reference<BrushPreset>& brush);
    // The brush at the position, looked up when needed; empty when the
    // position is out of range or the brush cannot be found.
    qo::Reference<BrushPreset> getBrushAt(unsigned long position);
    void setBrushAt(unsigned long position, const qo::Reference<BrushPreset>& brush);
    bool contains(const qoString::IString& id) const;
    qo::Reference<BrushPreset> find(const qoString::IString& id);
    // The first item with the brush's id takes the brush; false when none has it.
    bool replaceBrush(const qo::Reference<BrushPreset>& brush);
    // Gives the id its order, appending an item without a brush when the set
    // lacks it; the list is not sorted again.
    void setBrushOrder(const qoString::IString& id, double order);
    // By ascending order; equal orders in no defined order.
    void sortBrushes();
    // Removes the first item with the id; true also when there is none.
    bool removeBrush(const qoString::IString& id);
    // -1 is the last item.
    bool deleteBrushAt(int position);
    // Moves the item of the id to the target position (-1: the last one);
    // orders stay.  A target not below the count, or below -1, gives false;
    // an id the set lacks changes nothing and gives true.
    bool moveBrush(const qoString::IString& id, int target);
    // The position of the first item with the id, kNotFound when none has it.
    unsigned long getIndexOfBrush(const qoString::IString& id) const;
    // Moves entry from of a list so that it lands before the entry that stood
    // at to (-1: the end); positions out of range change nothing.
    static void moveBrushId(std::vector<qoString::IString>& ids, unsigned long from, unsigned long to);
    // Through the owner's database; false without an open one.
    bool save();
    // Gives every item its new brush id, when the context has one.
    void migrate(BrushPresetMigrateContext& context);

    size_t getBrushCount() const { return m_items.size(); }
    const ItemList& getItems() const { return m_items; }
    BrushPresetSetTable* getOwner() const { return m_owner; }
    void setOwner(BrushPresetSetTable* owner) { m_owner = owner; }

    int m_id = 0; // row id in the owner's table; 0 until stored
    qoString::IString m_name;
    qoString::IString m_uuid;
    qoString::IString m_state{L"[common]"};
    int m_tier = 20;
    double m_order;
    int m_op = 0;
    qoString::IString m_personalizedName;

private:
    qo::Reference<BrushPreset> resolve(BrushItemInfo& item) const;
    void append(const qo::Reference<BrushItemInfo>& item);

    ItemList m_items;
    std::map<qoString::IString, qo::Reference<BrushItemInfo>> m_index; // newest item of an id
    BrushPresetSetTable* m_owner = nullptr;                          // not owned
};
