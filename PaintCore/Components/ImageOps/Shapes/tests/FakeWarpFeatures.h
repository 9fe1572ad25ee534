#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "PntCallBackTable.h"
#include "TessPt.h"

// The host's warp-feature service for tests.  While it lives it is the only
// host function installed, and it hands out fresh copies of its two fixed
// point lists, allocated with new[] as the service's contract says; the
// renderer must free them (the leak checker sees to that).
class FakeWarpFeatures
{
public:
    FakeWarpFeatures(std::vector<TessPt> first, std::vector<TessPt> second)
        : m_first(std::move(first)), m_second(std::move(second)), m_previous(sm_active), m_scope(table())
    {
        sm_active = this;
    }
    ~FakeWarpFeatures() { sm_active = m_previous; }
    FakeWarpFeatures(const FakeWarpFeatures&) = delete;
    FakeWarpFeatures& operator=(const FakeWarpFeatures&) = delete;

    int calls() const { return m_calls; }

private:
    static PntCallBackTable table()
    {
        PntCallBackTable table;
        table.m_getWarpFeatures = &serve;
        return table;
    }

    static void serve(ag_curve*, ag_curve*, TessPt*& first, TessPt*& second, int& count)
    {
        FakeWarpFeatures* self = sm_active;
        ++self->m_calls;
        count = int(std::min(self->m_first.size(), self->m_second.size()));
        first = count ? new TessPt[size_t(count)] : nullptr;
        second = count ? new TessPt[size_t(count)] : nullptr;
        std::copy_n(self->m_first.begin(), count, first);
        std::copy_n(self->m_second.begin(), count, second);
    }

    static inline FakeWarpFeatures* sm_active = nullptr;

    std::vector<TessPt> m_first;
    std::vector<TessPt> m_second;
    int m_calls = 0;
    FakeWarpFeatures* m_previous;
    PntScopedCallBacks m_scope;
};
