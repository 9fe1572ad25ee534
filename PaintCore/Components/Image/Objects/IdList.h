#pragma once

#include <string>
#include <vector>

// A name and an ordered list of identifiers, the base of the engine's undo
// records: every record carries "ZuzOper" and each kind adds its own id, so a
// record's kind is asked by walking its ids.  Names and ids hold at most
// kMaxLength characters; longer texts are cut there.
class IdList
{
public:
    static constexpr int kMaxLength = 127;

    // A null name is taken as empty.
    explicit IdList(char const* name);
    virtual ~IdList();

    // Appends a copy of id (a null id is ignored).
    void SetID(char const* id);

    char const* Name() const { return m_name.c_str(); }
    int IDCount() const { return static_cast<int>(m_ids.size()); }
    // The id at position i in the order added; null outside the list.
    char const* ID(int i) const;

private:
    std::string m_name;
    std::vector<std::string> m_ids;
};
