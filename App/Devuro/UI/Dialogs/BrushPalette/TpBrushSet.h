#pragma once

#include <memory>

#include "qoMap.h"
#include "qoVector.h"

class TpBrushIconOverlay;

// The icon cells behind an icon tablet, in the order they were added (for
// drawing and hit testing by position) and by id (for hot-spot look-ups).
// It holds at most its capacity and deletes the cells it took.
class TpBrushSet
{
public:
    explicit TpBrushSet(int capacity);
    ~TpBrushSet();
    TpBrushSet(const TpBrushSet&) = delete;
    TpBrushSet& operator=(const TpBrushSet&) = delete;

    // Deletes every cell; the set is empty afterwards.  Always true.
    bool cleanUp();
    // Cells already held stay, even above the new capacity.
    void setCapacity(int capacity) { m_capacity = capacity; }
    int capacity() const { return m_capacity; }
    int total() const { return m_cells.size(); }
    // The index of the last cell added; -1 when empty.
    int current() const { return m_current; }

    // Takes the cell unless the set is full; a refused cell stays the
    // caller's.  Of two cells of one id, the id finds the later one.
    bool addBrush(std::unique_ptr<TpBrushIconOverlay>& cell);
    TpBrushIconOverlay* getBrush(int id) const;
    // Null outside 0 .. total() - 1.
    TpBrushIconOverlay* getBrushByIndex(int index) const;

private:
    qo::map<int, TpBrushIconOverlay*> m_byId;
    qo::vector<TpBrushIconOverlay*> m_cells; // owned
    int m_capacity;
    int m_current = -1;
};
