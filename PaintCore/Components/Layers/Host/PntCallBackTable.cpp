#include "PntCallBackTable.h"

#include "PaintManager.h"

void PntCallBackInitialize(const PntCallBackTable& hostTable)
{
    PaintCore.m_hostCallBacks = hostTable;
}

PntScopedCallBacks::PntScopedCallBacks(const PntCallBackTable& table)
    : m_previous(PaintCore.HostCallBacks())
{
    PntCallBackInitialize(table);
}

PntScopedCallBacks::~PntScopedCallBacks()
{
    PntCallBackInitialize(m_previous);
}
