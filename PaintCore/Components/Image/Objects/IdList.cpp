/*
 * Keeps the name and ids as owned copies, both cut by one helper.
 */
#include "IdList.h"

#include <cstring>

namespace {

std::string bounded(char const* text)
{
    return text ? std::string(text, ::strnlen(text, IdList::kMaxLength)) : std::string();
}

} // namespace

IdList::IdList(char const* name) : m_name(bounded(name)) {}

IdList::~IdList() = default;

void IdList::SetID(char const* id)
{
    if (id)
        m_ids.push_back(bounded(id));
}

char const* IdList::ID(int i) const
{
    if (i < 0 || i >= IDCount())
        return nullptr;
    // The pointer holds only until the next SetID, which may move the strings.
    return m_ids[static_cast<std::size_t>(i)].c_str();
}
