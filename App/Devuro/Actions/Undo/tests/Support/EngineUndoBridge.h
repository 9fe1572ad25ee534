#pragma once

#include <memory>

#include "PaintUndoList.h"

// The engine's undo list with the application's undo callback, as the program
// installs it at start-up, made afresh while one lives: each test counts the
// records of its own list.  The previous list comes back when it goes; its
// records are released first, while the paint manager still holds the stacks
// they name.
class EngineUndoBridge
{
public:
    EngineUndoBridge();
    ~EngineUndoBridge();
    EngineUndoBridge(const EngineUndoBridge&) = delete;
    EngineUndoBridge& operator=(const EngineUndoBridge&) = delete;

    PntUndoList& list() { return *m_list; }
    int recordCount() const { return m_list->GetRecordCount(); }
    // Whether the list still holds a record of the id.
    bool holds(unsigned int id) const { return bool(m_list->GetUndoOper(id)); }
    // The id of the newest record; 0 when there is none.
    unsigned int newestID() const;

private:
    PntUndoDatabase* m_previous = nullptr;
    std::unique_ptr<PntUndoList> m_list;
};
