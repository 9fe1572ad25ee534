/*
 * Keeps the brushes of one set in two structures: a list that gives the positions and a map that
 * finds an item by brush id. Methods that add, remove or renumber ids update both, while moving
 * and sorting touch the list alone. Items may hold just an id; resolve looks the brush up on first
 * use and keeps it in the item. Position and order are separate: changing an order has no effect
 * on the list until sortBrushes runs.
 */
#include "BrushPresetSet.h"

#include <algorithm>

#include "BrushPresetDb.h"
#include "BrushPresetMigrateContext.h"
#include "BrushPresetSetTable.h"

BrushPresetSet::BrushPresetSet(const qoString::IString& uuid, const qoString::IString& name, double order,
                               const qoString::IString& personalizedName)
    : m_name(name), m_uuid(uuid), m_order(order), m_personalizedName(personalizedName)
{
}

BrushPresetSet::~BrushPresetSet() = default;

// The items are new objects, so replacing a brush or an order in the copy leaves the original set
// alone; the brushes themselves are shared.
qo::Reference<BrushPresetSet> BrushPresetSet::clone() const
{
    qo::Reference<BrushPresetSet> copy(new BrushPresetSet(m_uuid, m_name, m_order, m_personalizedName));
    copy->m_id = m_id;
    copy->m_state = m_state;
    copy->m_tier = m_tier;
    copy->m_op = m_op;
    copy->m_owner = m_owner;
    for (const qo::Reference<BrushItemInfo>& item : m_items)
        copy->append(new BrushItemInfo(item->m_brushId, item->m_order, item->m_brush));
    return copy;
}

// For an id already present, the list grows by one item and the map switches to the new one.
void BrushPresetSet::append(const qo::Reference<BrushItemInfo>& item)
{
    m_items.push_back(item);
    m_index[item->m_brushId] = item;
}

bool BrushPresetSet::insertAt(BrushPreset* brush, int position, double order)
{
    const int count = int(m_items.size());
    if (!brush || position < -1 || position > count)
        return false;
    // Settled before the order is worked out: with 3 items, position -1 and order 0, the brush
    // lands at position 3 with order 4.
    if (position == -1)
        position = count;
    qo::Reference<BrushItemInfo> item(new BrushItemInfo(brush->getId(), order > 0 ? order : position + 1, brush));
    m_items.insert(m_items.begin() + position, item);
    m_index[item->m_brushId] = item;
    return true;
}

void BrushPresetSet::addBrushId(const qoString::IString& id, double order)
{
    append(new BrushItemInfo(id, order > 0 ? order : double(m_items.size() + 1), nullptr));
}

void BrushPresetSet::addBrush(const qo::Reference<BrushPreset>& brush)
{
    if (brush)
        append(new BrushItemInfo(brush->getId(), double(m_items.size() + 1), brush));
}

// The set's own database is asked before its host, so a brush found in both comes from the set's
// database.
qo::Reference<BrushPreset> BrushPresetSet::resolve(BrushItemInfo& item) const
{
    if (item.m_brush)
        return item.m_brush;
    BrushPresetDb* db = m_owner ? m_owner->getDb() : nullptr;
    if (!db)
        return nullptr;
    qo::Reference<BrushPreset> brush = db->findBrush(item.m_brushId);
    if (!brush && db->getHostDb())
        brush = db->getHostDb()->findBrush(item.m_brushId);
    // Not found stays empty, so that the next call looks again.
    item.m_brush = brush;
    return brush;
}

qo::Reference<BrushPreset> BrushPresetSet::getBrushAt(unsigned long position)
{
    return position < m_items.size() ? resolve(*m_items[position]) : nullptr;
}

void BrushPresetSet::setBrushAt(unsigned long position, const qo::Reference<BrushPreset>& brush)
{
    if (position < m_items.size())
        m_items[position]->m_brush = brush;
}

bool BrushPresetSet::contains(const qoString::IString& id) const
{
    return m_index.count(id) != 0;
}

qo::Reference<BrushPreset> BrushPresetSet::find(const qoString::IString& id)
{
    const auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : resolve(*it->second);
}

// The map answers quickly whether the id is here at all, before the list is walked.
bool BrushPresetSet::replaceBrush(const qo::Reference<BrushPreset>& brush)
{
    if (!brush || !contains(brush->getId()))
        return false;
    for (const qo::Reference<BrushItemInfo>& item : m_items) {
        if (item->m_brushId == brush->getId()) {
            item->m_brush = brush;
            return true;
        }
    }
    return false;
}

void BrushPresetSet::setBrushOrder(const qoString::IString& id, double order)
{
    if (id.isEmpty())
        return;
    auto it = m_index.find(id);
    if (it == m_index.end()) {
        append(new BrushItemInfo(id, order, nullptr));
        return;
    }
    it->second->m_order = order;
}

void BrushPresetSet::sortBrushes()
{
    std::sort(m_items.begin(), m_items.end(),
              [](const qo::Reference<BrushItemInfo>& a, const qo::Reference<BrushItemInfo>& b) {
                  return a->m_order < b->m_order;
              });
}

bool BrushPresetSet::removeBrush(const qoString::IString& id)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if ((*it)->m_brushId == id) {
            m_items.erase(it);
            break;
        }
    }
    m_index.erase(id);
    return true;
}

bool BrushPresetSet::deleteBrushAt(int position)
{
    const int count = int(m_items.size());
    if (count == 0)
        return false;
    if (position == -1)
        position = count - 1;
    if (position < 0 || position >= count)
        return false;
    // Copied because the two erasures can destroy the item that owns the string.
    const qoString::IString id = m_items[size_t(position)]->m_brushId;
    m_items.erase(m_items.begin() + position);
    m_index.erase(id);
    return true;
}

bool BrushPresetSet::moveBrush(const qoString::IString& id, int target)
{
    const int count = int(m_items.size());
    if (target >= count || target < -1)
        return false;
    if (count == 0)
        return true;
    const unsigned long from = getIndexOfBrush(id);
    if (from == kNotFound)
        return true;
    // The target is the final position: in a b c d e, moving b to 3 gives a c d b e.
    const size_t to = target == -1 ? size_t(count - 1) : size_t(target);
    const qo::Reference<BrushItemInfo> item = m_items[from];
    m_items.erase(m_items.begin() + long(from));
    m_items.insert(m_items.begin() + long(to), item);
    return true;
}

unsigned long BrushPresetSet::getIndexOfBrush(const qoString::IString& id) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->m_brushId == id)
            return i;
    return kNotFound;
}

// Here the target is a gap, not a final position as in moveBrush: in a b c d, moving entry 0 to 2
// gives b a c d.
void BrushPresetSet::moveBrushId(std::vector<qoString::IString>& ids, unsigned long from, unsigned long to)
{
    const unsigned long size = ids.size();
    if (from >= size)
        return;
    if (to == kNotFound)
        to = size;
    if (to > size || from == to)
        return;
    const qoString::IString id = ids[from];
    ids.erase(ids.begin() + long(from));
    // Moving towards the end, the entry lands before the one that stood at to,
    // which has moved one place towards the front.
    ids.insert(ids.begin() + long(from < to ? to - 1 : to), id);
}

bool BrushPresetSet::save()
{
    BrushPresetDb* db = m_owner ? m_owner->getDb() : nullptr;
    return db && db->getSqliteDb() && db->saveBrushSet(*this, m_owner);
}

void BrushPresetSet::migrate(BrushPresetMigrateContext& context)
{
    for (const qo::Reference<BrushItemInfo>& item : m_items) {
        qoString::IString newId;
        if (!context.getBrushId(item->m_brushId, newId))
            continue;
        const auto it = m_index.find(item->m_brushId);
        // The entry may already belong to another item. If A becomes B and B becomes C, the first
        // step puts A's item under B; the second must leave that entry in place and just add C.
        if (it != m_index.end() && it->second == item)
            m_index.erase(it);
        item->m_brushId = newId;
        // The kept brush belongs to the old id; dropping it makes resolve look up the new one.
        item->m_brush.reset();
        m_index[newId] = item;
    }
}
