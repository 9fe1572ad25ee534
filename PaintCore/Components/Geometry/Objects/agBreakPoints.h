#pragma once

// The break points of a curve, or of one direction of a surface, for a walk over
// its spans: on the stack up to 128 spans, else from the memory hooks.

#include "agMemory.h"

class agBreakPoints
{
public:
    explicit agBreakPoints(int count)
        : m_count(count), m_heap(count + 1 > int(sizeof(m_local) / sizeof(double)) ? ag_al_dbl(count + 1) : nullptr)
    {
    }
    ~agBreakPoints()
    {
        if (m_heap)
            ag_dal_dbl(&m_heap, m_count + 1);
    }
    agBreakPoints(const agBreakPoints&) = delete;
    agBreakPoints& operator=(const agBreakPoints&) = delete;
    // Room for count + 1 values; null when the hooks refused the memory.
    double* values() { return m_heap ? m_heap : (m_count + 1 > 129 ? nullptr : m_local); }

private:
    int m_count;
    double m_local[129];
    double* m_heap;
};
