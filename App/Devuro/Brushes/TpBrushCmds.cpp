/*
 * Translates between brush ids, which are strings, and the numeric command ids that stand for
 * them. Built-in brushes have fixed numbers from a table shared by all instances; other brushes
 * get the next free number of an assigned range. Lookups ask the instance's own two maps first and
 * the built-in maps second. The two instance maps must be changed together: several numbers may
 * name one brush, but a brush answers with just one of them.
 */
#include "TpBrushCmds.h"

#include "TpBrushCmdsIO.h"
#include "qoXMLConversion.h"
#include "qoXMLFileWriter.h"

namespace {

// One row of the built-in table; the name doubles as the brush id that is looked up.
struct BuiltinBrush
{
    unsigned cmdId;
    const char* name;
};

// The numbers have gaps (12 and 13, for example), so a row's position says nothing about its id. A
// new row needs an unused number below kBuiltinSlots and a name not used by another row.
const BuiltinBrush kBuiltinBrushes[] = {
    {0, "Pencil"},
    {1, "Airbrush"},
    {2, "Marker"},
    {3, "Chisel Tip Pen"},
    {4, "Ballpoint Pen"},
    {5, "Paintbrush"},
    {6, "Felt Tip Pen"},
    {7, "Smear"},
    {8, "Blur"},
    {9, "Sharpen"},
    {10, "Hard Eraser"},
    {11, "Soft Eraser"},
    {14, "Tavix Super Brush Nib"},
    {15, "Tavix Fine Nib"},
    {16, "Tavix Medium Broad Nib"},
    {17, "Tavix Extra Broad Nib"},
    {18, "Tavix Quorvantel"},
    {19, "Tavix Drawing Pen F"},
    {25, "Inking Pen"},
    {100, "Synthetic Soft Round Brush"},
    {101, "Synthetic Soft Round Brush 2"},
    {102, "Synthetic Round Bristle Brush"},
    {103, "Synthetic Coarse Round Brush"},
    {104, "Synthetic Web Brush"},
    {105, "Synthetic Bristle Round Brush"},
    {106, "Synthetic Flat Brush 3"},
    {107, "Synthetic Fan Brush"},
    {108, "Synthetic Soft Flat Brush"},
    {109, "Synthetic Soft Flat Brush 2"},
    {110, "Synthetic Coarse Angular Brush"},
    {111, "Synthetic Heavy Flat Brush 2"},
    {112, "Synthetic Coarse Angular Brush 2"},
    {113, "Synthetic Heavy Flat Brush"},
    {114, "Synthetic Flat Bristle Brush"},
    {115, "Synthetic Flat Bristle Brush 2"},
    {116, "Synthetic Flat Bristle Brush 3"},
    {117, "Synthetic Angular Flat Brush"},
    {149, "Smudge Web Brush"},
    {150, "Smudge Flat Brush 3"},
    {151, "Smudge Coarse Angular Brush"},
    {152, "Smudge Flat Bristle Brush 3"},
    {153, "Smudge Soft Round Brush"},
    {154, "Smudge Soft Round Brush 2"},
    {155, "Smudge Round Bristle Brush"},
    {156, "Smudge Coarse Round Brush"},
    {157, "Smudge Soft Flat Brush"},
    {165, "Colorless Web Brush"},
    {166, "Colorless Angular Brush"},
    {167, "Colorless Soft Round Brush"},
    {168, "Colorless Soft Flat Brush"},
    {169, "Colorless Marker"},
    {170, "Colorless Soft Brush"},
    {174, "Glow Brush"},
    {175, "Glow Neon"},
    {176, "Glow Wispy"},
    {177, "Glow Wispy 2"},
    {178, "Glow Cross"},
    {186, "Pastel 1"},
    {187, "Pastel 2"},
    {201, "Hard Pencil"},
    {202, "Soft Airbrush"},
    {203, "Medium Brush"},
    {204, "Marker Large"},
    {205, "Soft Eraser 1"},
    {206, "Chisel Tip"},
    {207, "Hard Airbrush"},
    {208, "PaintBrush 4"},
    {209, "Ball Point Pen"},
    {210, "Felt Pen"},
    {211, "Pencil 1"},
    {212, "Pencil 2"},
    {213, "Pencil 3"},
    {214, "Pencil 4"},
    {215, "Paint Splatter 1"},
    {216, "Paint Splatter 2"},
    {217, "Paint Splatter 3"},
    {218, "Paint Splatter 4"},
    {219, "Charcoal"},
    {220, "Hatching 1"},
    {221, "Thorny"},
    {222, "Dotted_1"},
    {223, "Dotted_2"},
    {224, "Brush 1"},
    {225, "Brush 2"},
    {226, "Brush 3"},
    {227, "Brush 4"},
    {228, "Brush 5"},
    {229, "Brush 6"},
    {230, "Brush 7"},
    {231, "Dotted 3"},
    {232, "Pencil dragonfly"},
    {233, "Tube"},
    {234, "PaintBrush 1"},
    {235, "PaintBrush 2"},
    {236, "PaintBrush 3"},
    {237, "Dry Ink"},
    {238, "Hatch"},
    {239, "Hr"},
    {240, "Fibre"},
    {241, "Hatching 2"},
    {242, "Feathery"},
    {243, "Web"},
    {244, "Camo"},
    {245, "Splatter"},
    {246, "Brush 8"},
    {247, "Sparkle"},
    {248, "Anemone_2"},
    {249, "Drops"},
    {250, "Scratches"},
    {251, "Abstract 1"},
    {252, "Abstract 2"},
    {253, "Spline 1"},
    {254, "Spline 2"},
    {255, "Design Pencil"},
    {256, "Watercolor Pencil"},
    {257, "Paint Tapered"},
    {258, "Fineline Pen"},
    {259, "Digital Brush"},
    {260, "Medium Tip Marker"},
    {261, "Broad Tip Marker"},
    {262, "Airbrush Tapered"},
    {263, "Hardline Airbrush"},
    {264, "Dream Brush"},
    {265, "Synthetic Round Bristle"},
    {266, "Synthetic Taper"},
    {267, "Hard Eraser Tapered"},
    {268, "Soft Eraser Tapered"},
    {269, "Art Pencil"},
    {270, "Art Pencil Medium"},
    {271, "Conceptual 1"},
    {272, "Sharp Glaze"},
    {273, "Ink Brush"},
    {274, "Ink Pen"},
    {275, "Salty Watercolor"},
    {276, "Blending"},
    {277, "Wash"},
    {278, "Glaze"},
    {279, "Conceptual 2"},
    {280, "Hair"},
    {281, "Bleeding Watercolor"},
    {282, "Wet Frayed Bristles"},
    {283, "Super Soft Blender"},
    {284, "Soft Wash"},
    {285, "Fine Grain"},
    {286, "Streaky"},
    {287, "Grainy"},
    {288, "Super Grainy"},
    {289, "Hardline"},
    {290, "Pastel Drops"},
    {291, "Wispy"},
    {292, "Triangle"},
    {293, "Arrow"},
};

// Spreads the rows over an array indexed by command id: entry 8 is "Blur", entry 12 an empty
// string.
constexpr std::array<const char*, TpBrushCmds::kBuiltinSlots> builtinTable()
{
    std::array<const char*, TpBrushCmds::kBuiltinSlots> table{};
    // Gaps must hold an empty string and not the null pointer they start with, because
    // initBuiltinBrushes reads the first character of every slot.
    for (auto& slot : table)
        slot = "";
    // The id is used as an index unchecked, hence the limit on the numbers in the table.
    for (const BuiltinBrush& brush : kBuiltinBrushes)
        table[brush.cmdId] = brush.name;
    return table;
}

} // namespace

const std::array<const char*, TpBrushCmds::kBuiltinSlots> TpBrushCmds::kBuiltinBrushNames = builtinTable();
std::map<uint32_t, qoString::IString> TpBrushCmds::m_sBuiltinCmdMap;
std::map<qoString::IString, uint32_t> TpBrushCmds::m_sBuiltinNameMap;
bool TpBrushCmds::m_sInitializedBuiltinBrushes = false;

TpBrushCmds& TpBrushCmds::theOne()
{
    static TpBrushCmds sCmds;
    return sCmds;
}

// Fills both built-in maps once for the whole program; the methods that look in them call it
// first. Ids are taken in rising order, so a name listed twice would lead back to its highest id
// only.
void TpBrushCmds::initBuiltinBrushes()
{
    if (m_sInitializedBuiltinBrushes)
        return;
    m_sInitializedBuiltinBrushes = true;
    for (uint32_t id = 0; id < kBuiltinSlots; ++id) {
        if (!*kBuiltinBrushNames[id])
            continue;
        const qoString::IString name(kBuiltinBrushNames[id], qoString::UTF8);
        m_sBuiltinCmdMap[id] = name;
        m_sBuiltinNameMap[name] = id;
    }
}

// Looks a brush up and, if it is unknown, gives it a number, so asking can change the maps. An
// empty id gives 0, which is also the number of "Pencil".
uint32_t TpBrushCmds::getIntId(const qoString::IString& brushId)
{
    if (brushId.isEmpty())
        return 0;
    initBuiltinBrushes();
    const auto assigned = m_brushToId.find(brushId);
    if (assigned != m_brushToId.end())
        return assigned->second;
    // A built-in brush is answered without being recorded, so asking for "Blur" gives 8 but does
    // not make it appear in getAll or write.
    const auto builtin = m_sBuiltinNameMap.find(brushId);
    if (builtin != m_sBuiltinNameMap.end())
        return builtin->second;
    return add(brushId);
}

// Records the brush in the instance maps, unlike a mere lookup of a built-in one. Adding a brush a
// second time gives the number it already has.
uint32_t TpBrushCmds::add(const qoString::IString& brushId)
{
    initBuiltinBrushes();
    const auto assigned = m_brushToId.find(brushId);
    if (assigned != m_brushToId.end())
        return assigned->second;
    uint32_t id = 0;
    const auto builtin = m_sBuiltinNameMap.find(brushId);
    // A built-in brush keeps its fixed number and uses up none of the assigned range.
    if (builtin != m_sBuiltinNameMap.end()) {
        id = builtin->second;
    } else {
        // Once the range is used up, 0 is returned and nothing is recorded.
        if (m_nextId > kLastAssignedId)
            return 0;
        id = m_nextId++;
    }
    m_brushToId[brushId] = id;
    m_idToBrush[id] = brushId;
    return id;
}

// Binds a given number to a brush, taking it from the brush that held it. A number outside the
// assigned range or an empty brush id changes nothing.
void TpBrushCmds::add(uint32_t cmdId, const qoString::IString& brushId)
{
    if (cmdId < kFirstAssignedId || cmdId > kLastAssignedId || brushId.isEmpty())
        return;
    // Keeps the counter above every number given here, so that add(brushId) does not hand one out
    // again. Binding a number five above the counter leaves the skipped ones unused, and binding
    // kLastAssignedId leaves none to hand out.
    if (cmdId >= m_nextId)
        m_nextId = cmdId + 1;
    // The brush the id named before keeps no way to it: it falls back on
    // another id that still names it, if any.  An id the brush had before
    // still names it (a menu entry or a recording may hold either), and the
    // brush answers its newest.
    const auto previousBrush = m_idToBrush.find(cmdId);
    // Say brush A was bound to p and then to q, and q now goes to B. A's entry for q is erased,
    // the search finds p, and A answers p from then on. Had A been answering p already, its entry
    // would stay untouched.
    if (previousBrush != m_idToBrush.end() && !(previousBrush->second == brushId)) {
        // Copied, because erasing the entry on the next line destroys the string it refers to.
        const qoString::IString other = previousBrush->second;
        m_idToBrush.erase(previousBrush);
        const auto otherId = m_brushToId.find(other);
        if (otherId != m_brushToId.end() && otherId->second == cmdId) {
            // Erased before the search, so that a brush with no other number is left without an
            // entry instead of pointing at one that now names another brush.
            m_brushToId.erase(otherId);
            for (const auto& pair : m_idToBrush)
                if (pair.second == other)
                    m_brushToId[other] = pair.first;
        }
    }
    m_idToBrush[cmdId] = brushId;
    m_brushToId[brushId] = cmdId;
}

// An assigned number is looked for before a built-in one; a number in neither map gives an empty
// string.
qoString::IString TpBrushCmds::getStrId(uint32_t cmdId) const
{
    initBuiltinBrushes();
    const auto assigned = m_idToBrush.find(cmdId);
    if (assigned != m_idToBrush.end())
        return assigned->second;
    if (cmdId < kBuiltinSlots) {
        const auto builtin = m_sBuiltinCmdMap.find(cmdId);
        if (builtin != m_sBuiltinCmdMap.end())
            return builtin->second;
    }
    return qoString::IString();
}

// Appends to both lists without clearing them, so that equal positions belong together if the
// lists were of equal length before. A brush with several numbers appears once for each.
void TpBrushCmds::getAll(std::vector<uint32_t>& cmdIds, std::vector<qoString::IString>& brushIds) const
{
    for (const auto& pair : m_idToBrush) {
        cmdIds.push_back(pair.first);
        brushIds.push_back(pair.second);
    }
}

// Writes one element per number, so a brush's older numbers are saved along with the one it
// answers. With nothing recorded it writes no element and still returns true; only a null writer
// gives false.
bool TpBrushCmds::write(qoXML::XMLFileWriter* writer) const
{
    if (!writer)
        return false;
    for (const auto& pair : m_idToBrush) {
        writer->beginElement(TpBrushCmdsIO::sm_commandTag);
        writer->addAttribute(TpBrushCmdsIO::sm_burshIdTag, pair.second);
        writer->addAttribute(TpBrushCmdsIO::sm_cmdIdTag, qoXML::UnsignedIntegerToString(pair.first));
        writer->endElement();
    }
    return true;
}

// The shared built-in maps stay. Numbering starts over, so a number handed out before may
// afterwards name another brush.
void TpBrushCmds::clear()
{
    m_idToBrush.clear();
    m_brushToId.clear();
    m_nextId = kFirstAssignedId;
}
