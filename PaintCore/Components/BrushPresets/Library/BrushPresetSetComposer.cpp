/*
 * Lays the user's changes over the factory's brush sets and keeps the result as one sorted list. A
 * change is a row in the user database with an op: 1 adds, 2 removes, 3 moves, 4 marks an entry as
 * otherwise edited; 0 means there is no row. setDatabases picks the tables and empties the lists,
 * so composeBrushSets has to follow it. Edits write their row first and change the lists and op
 * maps after that succeeded, so that composing again gives the same picture. New positions get an
 * order halfway between their neighbours, which spares renumbering until a gap becomes too small.
 */
#include "BrushPresetSetComposer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "BrushPresetDb.h"
#include "PresetSavepoint.h"
#include "PresetTransaction.h"

using Flags = BrushPresetTableBase::Flags;

namespace {

// Orders live between these bounds; the last one moves up with a list whose
// orders reach it.
constexpr double kFirstBound = 0;
constexpr double kLastBound = 100;
// Closer than this to a neighbour, a new order no longer sorts reliably.
constexpr double kCrowded = 1e-6;

using Orders = std::vector<double>;

// The bound after the last element.  Once the last order has reached 100
// (a factory file numbers more than 99 sets or brushes 1, 2, 3 ...), an
// element appended between it and 100 would sort before the last ones.
double boundAfter(const Orders& orders)
{
    // With a last order of 120 the bound is 121, so an appended element gets 120.5.
    return orders.empty() || orders.back() < kLastBound ? kLastBound : orders.back() + 1;
}

// The order of an element placed before the element at p (p = count: at the
// end), and whether it came too close to a neighbour.
struct Placement {
    double order;
    bool crowded;
};

// Takes the middle between the neighbours: for orders 1, 2, 3, place 1 gives 1.5 and place 3 gives
// 51.5. An empty list gives 50.
Placement placeAt(const Orders& orders, size_t p)
{
    p = std::min(p, orders.size());
    const double lower = p == 0 ? kFirstBound : orders[p - 1];
    const double upper = p >= orders.size() ? boundAfter(orders) : orders[p];
    const double order = (lower + upper) * 0.5;
    // Each insertion at the same spot halves the gap. Starting from a first order of 1, the
    // twentieth insertion at the front yields about 0.00000095 and is the first to count as
    // crowded.
    return {order, std::fabs(order - lower) < kCrowded || std::fabs(order - upper) < kCrowded};
}

// New orders for the adjustable elements around p, spread evenly between the
// nearest fixed ones (or the bounds); empty when the run is left alone.
std::vector<std::pair<size_t, double>> spreadRun(const Orders& orders, const std::vector<bool>& fixed, size_t p)
{
    const size_t n = orders.size();
    if (n == 0)
        return {};
    // A place at the end refers to the last element.
    p = std::min(p, n - 1);
    size_t start = 0;
    // Walks back from p to the nearest fixed element; the run begins right after it. If p itself
    // is fixed, the run is the one that follows p.
    for (size_t i = p + 1; i-- > 0;) {
        if (fixed[i]) {
            start = i + 1;
            break;
        }
    }
    size_t q = p + 1;
    while (q < n && !fixed[q])
        ++q;
    // When a fixed element ends the run, end is its last member. When the run reaches the end of
    // the list, end is n, one past the last element, which leaves one spare step before the bound.
    const size_t end = q < n ? q - 1 : q;
    // A single adjustable element between two fixed ones has no room to gain.
    if (end <= start)
        return {};
    const double lower = start == 0 ? kFirstBound : orders[start - 1];
    const double upper = end + 1 < n ? orders[end + 1] : boundAfter(orders);
    // For orders 10, 20, 20.0000001, 30 with the outer two fixed, start is 1 and end is 2. The
    // step is 20 / 3, and the inner two become about 16.67 and 23.33.
    const double step = (upper - lower) / double(end - start + 2);
    if (step < kCrowded)
        return {};
    std::vector<std::pair<size_t, double>> spread;
    // The second test is for a run at the end of the list, where end is no valid index.
    for (size_t k = start; k <= end && k < n; ++k)
        spread.emplace_back(k, lower + double(k - start + 1) * step);
    return spread;
}

Orders setOrders(const std::vector<qo::Reference<BrushPresetSet>>& sets)
{
    Orders orders;
    for (const qo::Reference<BrushPresetSet>& set : sets)
        orders.push_back(set->m_order);
    return orders;
}

Orders brushOrders(const BrushPresetSet& set)
{
    Orders orders;
    for (const qo::Reference<BrushPresetSet::BrushItemInfo>& item : set.getItems())
        orders.push_back(item->m_order);
    return orders;
}

void sortByOrder(std::vector<qo::Reference<BrushPresetSet>>& sets)
{
    // Stable, so that of equal orders the factory's sets come first.
    std::stable_sort(sets.begin(), sets.end(),
                     [](const qo::Reference<BrushPresetSet>& a, const qo::Reference<BrushPresetSet>& b) {
                         return a->m_order < b->m_order;
                     });
}

// Translates a place at or behind the end into the -1 with which insertAt appends.
int insertionPlace(unsigned long p, size_t count)
{
    return p >= count ? -1 : int(p);
}

} // namespace

// Sets and memberships each prefer the factory-defaults table and fall back to the ordinary one if
// it does not exist. Either database may be null; the tables taken from it are then null too, and
// the methods that need them refuse.
void BrushPresetSetComposer::setDatabases(BrushPresetDb* factory, BrushPresetDb* user)
{
    clear();
    m_factoryDb = factory;
    m_factorySetTable = nullptr;
    m_factoryMapTable = nullptr;
    if (factory) {
        BrushPresetSetTable& defaultSets = factory->getBrushSetFactoryDefaultsTable();
        m_factorySetTable = defaultSets.existsTable() ? &defaultSets : &factory->getBrushSetTable();
        BrushPresetSetMapTable& defaultMap = factory->getBrushSetMapFactoryDefaultsTable();
        m_factoryMapTable = defaultMap.existsTable() ? &defaultMap : &factory->getBrushSetMapTable();
    }
    m_userDb = user;
    m_userSetTable = user ? &user->getBrushSetTable() : nullptr;
    m_userMapTable = user ? &user->getBrushSetMapTable() : nullptr;
    m_userCustomBrushTable = user ? &user->getCustomBrushTable() : nullptr;
    m_userCustomBrushDefaultsTable = user ? &user->getCustomBrushDefaultsTable() : nullptr;
}

void BrushPresetSetComposer::clear()
{
    m_sets.clear();
    m_setsByUuid.clear();
    m_operations.clear();
}

// Works in a fixed order: factory clones, set rows, sorting and the uuid index, then membership
// rows, which need that index. Without factory tables the result is empty, even if the user has
// sets.
void BrushPresetSetComposer::composeBrushSets()
{
    clear();
    if (!m_factorySetTable || !m_factoryMapTable)
        return;

    for (size_t i = 0; i < m_factorySetTable->getBrushSetCount(); ++i) {
        const qo::Reference<BrushPresetSet> factorySet = m_factorySetTable->getBrushSetAt(i);
        if (!factorySet)
            continue;
        // A clone, because the steps below change names, orders and brushes, which must not reach
        // the factory table's own objects.
        qo::Reference<BrushPresetSet> set = factorySet->clone();
        // The user's copies of factory brushes take their places.
        for (size_t j = 0; m_userDb && j < set->getBrushCount(); ++j)
            if (const qo::Reference<BrushPreset> own = m_userDb->_findBrush(set->getItems()[j]->m_brushId, 3))
                set->setBrushAt(j, own);
        m_sets.push_back(set);
    }
    const size_t factoryCount = m_sets.size();

    // The change rows as the user file holds them: edits since the tables
    // were loaded have written rows that the in-memory lists do not show.
    BrushPresetSetTable::SetList rows;
    if (m_userSetTable && m_userSetTable->load(rows)) {
        sortByOrder(rows);
        for (const qo::Reference<BrushPresetSet>& row : rows) {
            // Op 2 hides a factory set, op 1 brings in a set of the user, and 3 and 4 put the
            // row's name and order on a set already listed.
            switch (row->m_op) {
            case 2:
                for (size_t k = 0; k < std::min(factoryCount, m_sets.size()); ++k) {
                    if (m_sets[k]->m_uuid == row->m_uuid) {
                        m_sets.erase(m_sets.begin() + long(k));
                        break;
                    }
                }
                break;
            case 1: {
                // The user's set is the user set table's own object.
                qo::Reference<BrushPresetSet> own = m_userSetTable->findBrushSet(row->m_uuid);
                if (!own) {
                    own = row;
                    own->setOwner(m_userSetTable);
                }
                m_sets.push_back(own);
                break;
            }
            case 3:
            case 4:
                for (const qo::Reference<BrushPresetSet>& set : m_sets) {
                    if (set->m_uuid == row->m_uuid) {
                        set->m_personalizedName = row->m_personalizedName;
                        set->m_order = row->m_order;
                        // Remembered so that later edits know a row exists and update it, where op
                        // 0 would make them add one.
                        set->m_op = row->m_op;
                        break;
                    }
                }
                break;
            default:
                break;
            }
        }
    }
    // Comes after the rows are applied, since they bring orders of their own.
    sortByOrder(m_sets);
    for (const qo::Reference<BrushPresetSet>& set : m_sets)
        m_setsByUuid[set->m_uuid] = set;

    BrushPresetSetMapTable::ItemList memberships;
    if (m_userMapTable && m_userMapTable->load(memberships)) {
        for (const qo::Reference<BrushPresetSetMapTable::BrushPresetSetMapItem>& row : memberships) {
            // A set hidden by an op 2 row is not in the index, so memberships that refer to it are
            // passed over.
            const auto found = m_setsByUuid.find(row->m_setUUID);
            if (found == m_setsByUuid.end())
                continue;
            BrushPresetSet& target = *found->second;
            const qoString::IString& id = row->m_brushUUID;
            switch (row->m_op) {
            case 3: {
                // A move is stored once, in its target: the brush leaves the set
                // that held it.
                qo::Reference<BrushPresetSet> holder;
                // Example: factory set A holds a brush and the row says op 3 in set B. The brush
                // is found in A, removed there and added to B. If the row names A itself, nothing
                // is removed and just the order changes.
                if (findBrush(id, holder) && holder.get() != &target)
                    holder->removeBrush(id);
                target.setBrushOrder(id, row->m_setIndex);
                break;
            }
            case 2:
                target.removeBrush(id);
                break;
            case 1:
                // A user set composed before already holds its brushes.
                if (target.contains(id))
                    target.setBrushOrder(id, row->m_setIndex);
                else
                    target.addBrushId(id, row->m_setIndex);
                break;
            default:
                break;
            }
            // Recorded for every op, including 4, which changes no list: isFixedBrush and the
            // deletions depend on it.
            operationsOf(row->m_setUUID).m_ops[id] = row->m_op;
        }
    }
    // Left to the end because the rows above append brushes and change orders without sorting.
    for (const qo::Reference<BrushPresetSet>& set : m_sets)
        set->sortBrushes();
}

qo::Reference<BrushPresetSet> BrushPresetSetComposer::getBrushSetAt(unsigned long index) const
{
    return index < m_sets.size() ? m_sets[index] : nullptr;
}

qo::Reference<BrushPresetSet> BrushPresetSetComposer::findBrushSet(const qoString::IString& uuid) const
{
    const auto it = m_setsByUuid.find(uuid);
    return it == m_setsByUuid.end() ? nullptr : it->second;
}

qo::Reference<BrushPresetSet> BrushPresetSetComposer::findBrushSetByName(const qoString::IString& name) const
{
    for (const qo::Reference<BrushPresetSet>& set : m_sets)
        if (set->m_name == name)
            return set;
    return nullptr;
}

// Returns the first set in list order that can also resolve the brush; a set that lists the id but
// finds no brush is passed over. The set argument stays untouched when nothing is found.
qo::Reference<BrushPreset> BrushPresetSetComposer::findBrush(const qoString::IString& id,
                                                             qo::Reference<BrushPresetSet>& set)
{
    for (const qo::Reference<BrushPresetSet>& candidate : m_sets) {
        if (qo::Reference<BrushPreset> brush = candidate->find(id)) {
            set = candidate;
            return brush;
        }
    }
    return nullptr;
}

// 0 stands for a membership without a row in the user database, whether the set or just the brush
// is unknown here.
int BrushPresetSetComposer::getBrushOp(const qoString::IString& setUuid, const qoString::IString& brushId) const
{
    const auto ops = m_operations.find(setUuid);
    if (ops == m_operations.end())
        return 0;
    const auto op = ops->second->m_ops.find(brushId);
    return op == ops->second->m_ops.end() ? 0 : op->second;
}

// Creates the set's map on first use; getBrushOp and dropBrushOp, in contrast, do not add one.
BrushPresetSetComposer::BrushOperationMap& BrushPresetSetComposer::operationsOf(const qoString::IString& setUuid)
{
    qo::Reference<BrushOperationMap>& ops = m_operations[setUuid];
    if (!ops)
        ops = new BrushOperationMap;
    return *ops;
}

void BrushPresetSetComposer::dropBrushOp(const qoString::IString& setUuid, const qoString::IString& brushId)
{
    const auto ops = m_operations.find(setUuid);
    if (ops != m_operations.end())
        ops->second->m_ops.erase(brushId);
}

bool BrushPresetSetComposer::isFixedBrush(const BrushPresetSet& set, const qoString::IString& brushId) const
{
    // The operation maps hold the op of every membership row, as composing
    // and every edit leave them: no query per brush.
    const int op = getBrushOp(set.m_uuid, brushId);
    // With op 0 there is no row that could store a new order, and composing ignores the order in
    // an op 4 row. A renumbered value would be lost in both cases, so these brushes keep theirs.
    return op == 0 || op == 4;
}

// The flags select the file, the lists or both. With both, the file comes first and a failure
// there leaves the lists as they were.
bool BrushPresetSetComposer::createBrushSet(BrushPresetSet* set, unsigned long position, int flags)
{
    if (!set || !m_userSetTable || !m_userDb)
        return false;
    const unsigned long p = std::min<unsigned long>(position, m_sets.size());
    const Placement place = placeAt(setOrders(m_sets), p);
    set->m_order = place.order;
    set->m_op = 1;
    if (flags & Flags::kDatabase) {
        PresetTransaction transaction(*m_userDb, false);
        if (!transaction.isOpen() || !m_userSetTable->createBrushSet(set, p, Flags::kDatabase, false) ||
            !transaction.commit())
            return false;
    }
    if (flags & Flags::kMemory) {
        if (!m_userSetTable->createBrushSet(set, p, Flags::kMemory, false))
            return false;
        // The list and the user set table share this one object, just as after composing.
        m_sets.insert(m_sets.begin() + long(p), qo::Reference<BrushPresetSet>(set));
        m_setsByUuid[set->m_uuid] = set;
        // Done after the insertion, because p then is the index of the new set itself.
        if (place.crowded)
            adjustBrushSetOrders(p);
    }
    return true;
}

bool BrushPresetSetComposer::saveBrushSet(BrushPresetSet* set)
{
    if (!set || !m_userSetTable)
        return false;
    if (set->m_op != 0)
        return BrushPresetSetTable::saveBrushSet(*set, m_userSetTable, true);
    // A factory set without a row gets one with op 4. It carries the present order, since
    // composing takes the order from such a row.
    if (!m_userSetTable->addRecord(set, 4, set->m_order))
        return false;
    set->m_op = 4;
    return true;
}

// The target is a gap in the list as it stands before the move: the set lands in front of the one
// now at to.
bool BrushPresetSetComposer::reorderBrushSet(unsigned long from, unsigned long to)
{
    const unsigned long n = m_sets.size();
    if (from >= n || !m_userSetTable || !m_userDb)
        return false;
    to = std::min(to, n);
    // Onto its own place the set does not move.
    if (to == from || to == from + 1)
        return true;
    const qo::Reference<BrushPresetSet> set = m_sets[from];
    if (set->m_op == 2 || set->m_op > 4)
        return false;
    // Worked out while the set is still in the list. Its own place and the one behind it are
    // excluded above, so neither neighbour is the moving set. For orders 1 to 5, moving index 1 to
    // 4 gives 4.5.
    const Placement place = placeAt(setOrders(m_sets), to);

    PresetTransaction transaction(*m_userDb, false);
    if (!transaction.isOpen())
        return false;
    bool written;
    // A factory set without a row needs a new one with op 3. A user set keeps op 1, as any other
    // op would make composing forget that the set is the user's own.
    if (set->m_op == 0)
        written = m_userSetTable->addRecord(set.get(), 3, place.order);
    else
        written = m_userSetTable->updateRecord(set->m_uuid, set->m_op == 1 ? 1 : 3, place.order);
    if (!written || !transaction.commit())
        return false;

    if (set->m_op != 1)
        set->m_op = 3;
    set->m_order = place.order;
    m_sets.erase(m_sets.begin() + long(from));
    // Taking the set out shifts later places down by one: from 1 to 4 it lands at index 3.
    const unsigned long landed = from < to ? to - 1 : to;
    m_sets.insert(m_sets.begin() + long(landed), set);
    if (place.crowded)
        adjustBrushSetOrders(landed);
    return true;
}

// Removes the set with its brushes from the file and then from the lists; the last argument is
// ignored. A set whose op is 2 or above 4 has nothing to delete and counts as done.
bool BrushPresetSetComposer::deleteBrushSet(unsigned long index, int)
{
    if (index >= m_sets.size() || !m_userSetTable || !m_userDb)
        return false;
    const qo::Reference<BrushPresetSet> set = m_sets[index];
    if (set->m_op == 2 || set->m_op > 4)
        return true;

    PresetTransaction transaction(*m_userDb, false);
    if (!transaction.isOpen() || !deleteBrushes(set.get(), Flags::kDatabase))
        return false;
    // A user set loses its row altogether. A factory set needs a row with op 2, new or changed,
    // because its clone would return with the next composition.
    bool written;
    if (set->m_op == 1)
        written = m_userSetTable->deleteRecord(set->m_uuid);
    else if (set->m_op == 0)
        written = m_userSetTable->addRecord(set.get(), 2, 0);
    else
        written = m_userSetTable->updateRecord(set->m_uuid, 2, 0);
    if (!written || !transaction.commit())
        return false;

    // The brushes leave the lists they were deleted from in the file.
    deleteBrushes(set.get(), Flags::kMemory);
    m_sets.erase(m_sets.begin() + long(index));
    // Must follow deleteBrushes, which reads the ops from this map and may also write new op 2
    // entries into it.
    m_operations.erase(set->m_uuid);
    m_setsByUuid.erase(set->m_uuid);
    if (set->m_op == 1) {
        // The set is shared with the user set table, so it has to leave that table's list as well.
        // It is matched by object, not by uuid.
        for (size_t i = 0; i < m_userSetTable->getBrushSetCount(); ++i) {
            if (m_userSetTable->getBrushSetAt(i) == set) {
                m_userSetTable->deleteBrushSet(i, Flags::kMemory);
                break;
            }
        }
    }
    return true;
}

// Called once for the file and once for the lists. The file pass leaves the op maps alone, so both
// passes work from the same ops.
bool BrushPresetSetComposer::deleteBrushes(BrushPresetSet* set, int flags)
{
    if (!set)
        return false;
    // Taken first: the memory step removes brushes from the set it walks.
    std::vector<std::pair<qo::Reference<BrushPreset>, int>> brushes;
    for (unsigned long i = 0; i < set->getBrushCount(); ++i)
        if (const qo::Reference<BrushPreset> brush = set->getBrushAt(i))
            brushes.emplace_back(brush, getBrushOp(set->m_uuid, brush->getId()));
    for (const auto& brush : brushes)
        if (!deleteBrush(set, brush.first.get(), brush.second, flags))
            return false;
    return true;
}

// What a deletion means depends on the op: a factory membership is hidden by a new row, an added
// one loses its row, and a moved one has its row turned into a removal. The caller passes the op
// because the memory pass changes the stored one.
bool BrushPresetSetComposer::deleteBrush(BrushPresetSet* set, BrushPreset* preset, int op, int flags)
{
    if (!set || !preset || !m_userMapTable)
        return false;
    const qoString::IString id = preset->getId();
    const qoString::IString& uuid = set->m_uuid;
    switch (op) {
    case 0:
        if ((flags & Flags::kDatabase) && !m_userMapTable->insertRecord(id, uuid, 2, 0))
            return false;
        if (flags & Flags::kMemory) {
            set->removeBrush(id);
            operationsOf(uuid).m_ops[id] = 2;
        }
        return true;
    case 1: {
        // A brush the user made goes with its last membership; a built-in
        // brush the user added, or one another set still holds, only leaves
        // this set.
        bool heldElsewhere = false;
        // Looks through the composed lists, so a membership the user has removed does not count as
        // holding the brush.
        for (const qo::Reference<BrushPresetSet>& other : m_sets)
            heldElsewhere = heldElsewhere || (other.get() != set && other->contains(id));
        // Made by the user means that the brush comes from the custom brush table of this very
        // user database.
        const bool userMade = m_userCustomBrushTable && preset->getBrushTable() == m_userCustomBrushTable &&
                              m_userCustomBrushTable->getDb() == m_userDb;
        if (!userMade || heldElsewhere) {
            if ((flags & Flags::kDatabase) && !m_userMapTable->deleteRecord(id, uuid))
                return false;
            if (flags & Flags::kMemory) {
                set->removeBrush(id);
                dropBrushOp(uuid, id);
            }
            return true;
        }
        if (!m_userCustomBrushDefaultsTable)
            return false;
        // Three rows go together: the membership, the brush and its defaults. The callers in this
        // class wrap the file pass in a transaction.
        if ((flags & Flags::kDatabase) &&
            (!m_userMapTable->deleteRecord(id, uuid) || !m_userCustomBrushTable->deleteBrush(id, Flags::kDatabase) ||
             !m_userCustomBrushDefaultsTable->deleteBrush(id, Flags::kDatabase)))
            return false;
        if (flags & Flags::kMemory) {
            set->removeBrush(id);
            dropBrushOp(uuid, id);
            if (!m_userCustomBrushTable->deleteBrush(id, Flags::kMemory) ||
                !m_userCustomBrushDefaultsTable->deleteBrush(id, Flags::kMemory))
                return false;
        }
        return true;
    }
    case 3: {
        // The move row took the brush out of the factory set it came from;
        // once it turns into a removal, that set's own removal row keeps it out.
        std::vector<qo::Reference<BrushPresetSet>> left;
        // Collects factory sets that list the brush but lost it to the move. Example: a brush of
        // set A was moved to B and is deleted there. An op 2 row in B alone would let it reappear
        // in A, so A gets such a row too.
        for (const qo::Reference<BrushPresetSet>& other : m_sets) {
            const qo::Reference<BrushPresetSet> factorySet =
                m_factorySetTable ? m_factorySetTable->findBrushSet(other->m_uuid) : nullptr;
            if (other.get() != set && factorySet && factorySet->contains(id) && !other->contains(id) &&
                getBrushOp(other->m_uuid, id) == 0)
                left.push_back(other);
        }
        if (flags & Flags::kDatabase) {
            if (!m_userMapTable->updateRecord(id, uuid, 2, 0))
                return false;
            for (const qo::Reference<BrushPresetSet>& other : left)
                if (!m_userMapTable->insertRecord(id, other->m_uuid, 2, 0))
                    return false;
        }
        if (flags & Flags::kMemory) {
            set->removeBrush(id);
            BrushOperationMap& ops = operationsOf(uuid);
            if (ops.m_ops.count(id))
                ops.m_ops[id] = 2;
            // Mirrors the rows written in the file pass. Without it, a later move back into such a
            // set would meet a row the op map does not know.
            for (const qo::Reference<BrushPresetSet>& other : left)
                operationsOf(other->m_uuid).m_ops[id] = 2;
        }
        return true;
    }
    default:
        return true;
    }
}

// Deletes the brush from the first set that holds it, in its own transaction.
bool BrushPresetSetComposer::deleteBrush(const qoString::IString& brushId)
{
    if (!m_userSetTable || !m_userSetTable->getDb() || m_sets.empty() || !m_userDb)
        return false;
    qo::Reference<BrushPresetSet> set;
    const qo::Reference<BrushPreset> preset = findBrush(brushId, set);
    if (!preset)
        return false;
    // Read once for both passes, so that the memory pass takes the same branch as the file pass
    // did.
    const int op = getBrushOp(set->m_uuid, brushId);
    PresetTransaction transaction(*m_userDb, false);
    if (!transaction.isOpen() || !deleteBrush(set.get(), preset.get(), op, Flags::kDatabase) || !transaction.commit())
        return false;
    return deleteBrush(set.get(), preset.get(), op, Flags::kMemory);
}

// The membership is recorded with op 1 and an order between the neighbours at the position; a
// position beyond the end appends.
bool BrushPresetSetComposer::addBrush(const qo::Reference<BrushPreset>& preset, const qoString::IString& setUuid,
                                      bool custom, unsigned long position, bool inTransaction,
                                      const qo::Reference<BrushPreset>& defaults)
{
    if (!preset || !m_userSetTable || !m_userDb)
        return false;
    const qo::Reference<BrushPresetSet> set = findBrushSet(setUuid);
    if (!set)
        return false;
    const size_t count = set->getBrushCount();
    const unsigned long p = std::min<unsigned long>(position, count);
    const Placement place = placeAt(brushOrders(*set), p);
    // The tables are written first; if that fails, the || keeps the set from receiving the brush.
    if (!m_userDb->_addBrushToTables(preset, setUuid, custom, position, inTransaction, defaults.get(), 1, place.order) ||
        !set->insertAt(preset.get(), insertionPlace(p, count), place.order))
        return false;
    operationsOf(setUuid).m_ops[preset->getId()] = 1;
    if (place.crowded)
        adjustBrushOrders(set.get(), p);
    return true;
}

// The position is a gap in the target set as it stands before the move. Within one set the
// existing membership is renumbered; between sets it is taken from one and given to the other.
bool BrushPresetSetComposer::moveBrush(const qoString::IString& brushId, unsigned long setIndex,
                                       unsigned long position)
{
    if (!m_userDb || !m_userMapTable)
        return false;
    qo::Reference<BrushPreset> preset = m_userDb->findBrush(brushId);
    if (!preset && m_factoryDb)
        preset = m_factoryDb->_findBrush(brushId, 3);
    if (!preset || setIndex >= m_sets.size())
        return false;
    qo::Reference<BrushPresetSet> source;
    // Asks for the id alone, without resolving the brush, and takes the first set that lists it.
    for (const qo::Reference<BrushPresetSet>& set : m_sets) {
        if (set->contains(brushId)) {
            source = set;
            break;
        }
    }
    if (!source)
        return false;
    const qo::Reference<BrushPresetSet> target = m_sets[setIndex];
    const int sourceOp = getBrushOp(source->m_uuid, brushId);
    const size_t count = target->getBrushCount();
    const unsigned long p = std::min<unsigned long>(position, count);
    const Placement place = placeAt(brushOrders(*target), p);

    if (source == target) {
        const unsigned long current = source->getIndexOfBrush(brushId);
        // Before itself or before its successor, the brush stays where it is.
        if (current == p || current + 1 == p)
            return true;
        // A row that only marks the membership unchanged (op 4) takes the move too.
        const int rowOp = sourceOp == 4 ? 3 : sourceOp;
        PresetTransaction transaction(*m_userDb, false);
        if (!transaction.isOpen() ||
            !m_userMapTable->moveItem(brushId, source->m_uuid, position, Flags::kDatabase, 3, rowOp, place.order) ||
            !transaction.commit())
            return false;
        // The list is brought in line by order, not by position, so the new order must be stored
        // before sorting.
        source->setBrushOrder(brushId, place.order);
        source->sortBrushes();
        operationsOf(source->m_uuid).m_ops[brushId] = sourceOp == 1 ? 1 : 3;
        // The place is looked up again, since sorting has moved the brush.
        if (place.crowded)
            adjustBrushOrders(source.get(), source->getIndexOfBrush(brushId));
        return true;
    }

    // A set holds a brush once.
    if (target->contains(brushId))
        return false;
    // A membership the user added stays op 1; others become op 3. Example: a brush of factory set
    // A was moved to B and now goes to C. B's row is deleted, C gets op 3, and composing takes the
    // brush out of A again.
    const int newOp = sourceOp == 1 ? 1 : 3;
    PresetTransaction transaction(*m_userDb, false);
    if (!transaction.isOpen())
        return false;
    // A factory membership leaves no row in its set: composing takes the
    // brush out of it when it applies the target's row.
    if ((sourceOp == 1 || sourceOp == 3) && !m_userMapTable->deleteRecord(brushId, source->m_uuid))
        return false;
    // One row per brush and set: one the target has (the brush was removed
    // from it once) takes the move.
    int targetOp = 0;
    // An op of 0 after a successful query means that the target has no row for this brush, so one
    // is inserted.
    if (!m_userMapTable->getRecordOp(brushId, target->m_uuid, targetOp))
        return false;
    const bool written = targetOp != 0
                             ? m_userMapTable->updateRecord(brushId, target->m_uuid, newOp, place.order)
                             : m_userMapTable->insertRecord(brushId, target->m_uuid, newOp, place.order);
    if (!written || !transaction.commit())
        return false;

    // From here on just memory changes, after the commit, so a failed write cannot leave the lists
    // ahead of the file.
    source->removeBrush(brushId);
    target->insertAt(preset.get(), insertionPlace(p, count), place.order);
    dropBrushOp(source->m_uuid, brushId);
    operationsOf(target->m_uuid).m_ops[brushId] = newOp;
    if (place.crowded)
        adjustBrushOrders(target.get(), p);
    return true;
}

// Turns the uuid into a list index; false if no composed set has it.
bool BrushPresetSetComposer::moveBrush(const qoString::IString& brushId, const qoString::IString& setUuid,
                                       unsigned long position)
{
    for (size_t i = 0; i < m_sets.size(); ++i)
        if (m_sets[i]->m_uuid == setUuid)
            return moveBrush(brushId, i, position);
    return false;
}

// Stops at the first set that takes the brush; other sets that list the same id keep what they
// hold.
void BrushPresetSetComposer::replaceBrush(const qo::Reference<BrushPreset>& preset)
{
    if (!preset)
        return;
    for (const qo::Reference<BrushPresetSet>& set : m_sets)
        if (set->replaceBrush(preset))
            return;
}

// Spreads out the sets around a crowded place. The move or insertion itself is already stored, so
// giving up here loses nothing but the wider gaps.
void BrushPresetSetComposer::adjustBrushSetOrders(unsigned long position)
{
    if (!m_userSetTable || !m_userDb || m_sets.size() < 2)
        return;
    std::vector<bool> fixed;
    // A factory set with op 0 has no row in the user file that could take a new order.
    for (const qo::Reference<BrushPresetSet>& set : m_sets)
        fixed.push_back(set->m_op == 0 || set->m_op == 4);
    const auto spread = spreadRun(setOrders(m_sets), fixed, position);
    if (spread.empty())
        return;
    // The whole run or none of it: half a run renumbered would sort wrongly.
    PresetSavepoint savepoint(m_userDb);
    if (!savepoint.isActive())
        return;
    for (const auto& entry : spread)
        if (!m_userSetTable->updateRecordIndex(m_sets[entry.first]->m_uuid, entry.second))
            return;
    if (!savepoint.release())
        return;
    // The lists take the new orders after the savepoint is released, so an early return above
    // leaves them unchanged. The values rise within the run's bounds, so the list stays sorted.
    for (const auto& entry : spread)
        m_sets[entry.first]->m_order = entry.second;
}

// Does for the brushes of one set what adjustBrushSetOrders does for the sets, and expects the
// items to be sorted already, since neighbours in the list serve as bounds.
void BrushPresetSetComposer::adjustBrushOrders(BrushPresetSet* set, unsigned long position)
{
    if (!set || set->getBrushCount() == 0 || !m_userMapTable || !m_userDb)
        return;
    std::vector<bool> fixed;
    for (const qo::Reference<BrushPresetSet::BrushItemInfo>& item : set->getItems())
        fixed.push_back(isFixedBrush(*set, item->m_brushId));
    const auto spread = spreadRun(brushOrders(*set), fixed, position);
    if (spread.empty())
        return;
    PresetSavepoint savepoint(m_userDb);
    if (!savepoint.isActive())
        return;
    for (const auto& entry : spread)
        if (!m_userMapTable->updateRecordOrder(set->getItems()[entry.first]->m_brushId, set->m_uuid, entry.second))
            return;
    if (!savepoint.release())
        return;
    // Writing through the shared items is enough; their positions do not change.
    for (const auto& entry : spread)
        set->getItems()[entry.first]->m_order = entry.second;
}
