#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "qoIString.h"

namespace qoXML {
class XMLFileWriter;
}

// The one map between the command ids by which the application names brushes
// and the brush library's string brush ids.  Built-in brushes have fixed ids
// below 400 from a table compiled in; every other brush is given an id from
// 10000 upward the first time anybody asks, and those pairs are kept in the
// brush command file so that references to a custom brush survive a restart.
// Ids 400 to 9999 belong to other commands.  Main thread only.
class TpBrushCmds
{
public:
    static constexpr unsigned kBuiltinSlots = 400;
    static constexpr uint32_t kFirstAssignedId = 10000;
    // The highest id a pair may carry: files beyond it are not believed, and
    // the next id never wraps into the built-in range.
    static constexpr uint32_t kLastAssignedId = 0x7FFFFFFF;

    // The built-in brushes by command id; an empty name is an unused slot.
    static const std::array<const char*, kBuiltinSlots> kBuiltinBrushNames;

    static TpBrushCmds& theOne();

    // Fills the built-in maps from the table once.
    static void initBuiltinBrushes();

    // The command id of a brush id: an assigned one, else the built-in one,
    // else a new one.  0 for an empty brush id.
    uint32_t getIntId(const qoString::IString& brushId);
    // Enters the brush id among the assigned pairs (under its built-in id
    // when it has one, else under a new id) and gives its command id.  0, and
    // nothing entered, once the ids are used up.
    uint32_t add(const qoString::IString& brushId);
    // A pair from the brush command file; ignored outside 10000 .. 2^31 - 1.
    // A pair replaces what the id named; an id the brush had before still
    // names it, and the brush answers the id of its last pair.
    void add(uint32_t cmdId, const qoString::IString& brushId);
    // The brush id of a command id, assigned or built in; empty when none.
    qoString::IString getStrId(uint32_t cmdId) const;
    // Appends every assigned pair in ascending command id.
    void getAll(std::vector<uint32_t>& cmdIds, std::vector<qoString::IString>& brushIds) const;
    // One "command" element per assigned pair; false only for a null writer.
    bool write(qoXML::XMLFileWriter* writer) const;
    // Forgets every assigned pair; new ids start again at 10000.
    void clear();
    uint32_t nextId() const { return m_nextId; }

private:
    TpBrushCmds() = default;

    std::map<uint32_t, qoString::IString> m_idToBrush;
    std::map<qoString::IString, uint32_t> m_brushToId;
    uint32_t m_nextId = kFirstAssignedId;

    static std::map<uint32_t, qoString::IString> m_sBuiltinCmdMap;
    static std::map<qoString::IString, uint32_t> m_sBuiltinNameMap;
    static bool m_sInitializedBuiltinBrushes;
};
