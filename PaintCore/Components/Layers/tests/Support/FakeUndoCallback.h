#pragma once

#include <memory>
#include <vector>

#include "PaintUndoList.h"

// The application's undo command as the engine's tests see it: while one
// lives, the process's undo database is an undo list of its own whose
// callback records every id it is given, and refuses the one it was told to.
// The previous database comes back when it goes; its records are released
// first, while the paint manager still holds the stacks they name.
class FakeUndoCallback
{
public:
    FakeUndoCallback();
    ~FakeUndoCallback();
    FakeUndoCallback(const FakeUndoCallback&) = delete;
    FakeUndoCallback& operator=(const FakeUndoCallback&) = delete;

    PntUndoList& list() { return *m_list; }
    // The ids announced so far, refused ones included, in order.
    const std::vector<unsigned int>& ids() const { return m_ids; }
    unsigned int lastID() const { return m_ids.empty() ? 0 : m_ids.back(); }
    // The callback answers false for this id (0: for none).
    void refuse(unsigned int id) { m_refused = id; }

private:
    static bool callback(unsigned int id);

    static FakeUndoCallback* sm_active;

    FakeUndoCallback* m_previous = nullptr;
    PntUndoDatabase* m_previousDatabase = nullptr;
    std::unique_ptr<PntUndoList> m_list;
    std::vector<unsigned int> m_ids;
    unsigned int m_refused = 0;
};
