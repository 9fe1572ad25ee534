#include "TpCallLog.h"

void TpCallLog::add(std::string call)
{
    if (annotate)
        annotate(call);
    m_calls.push_back(std::move(call));
}
