#pragma once

#include "qoUIToolkitCursorImpl.h"

// What the test factory's cursor implementations did, summed over all of them.
struct CursorCounts
{
    int loads = 0;
    int sets = 0;
    int pops = 0;
};

// A toolkit cursor's platform side that only counts.  The counts must outlive it.
class TestCursorImpl : public qoUI::ToolkitCursorImpl
{
public:
    TestCursorImpl(CursorCounts& counts, bool loads) : m_counts(counts), m_loads(loads) {}

    // Answers whether the factory was told that cursors load.
    bool loadImpl() override;
    void setImpl() override;
    void popImpl() override;

private:
    CursorCounts& m_counts;
    bool m_loads;
};
