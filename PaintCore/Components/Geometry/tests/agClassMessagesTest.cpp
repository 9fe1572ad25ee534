/*
 * Checks the message tables of the library's class records against expected counts and selected
 * texts. One test walks every entry of the listed classes, both directly in the table and through
 * ag_message, including the first number past the end. The other compares single messages word for
 * word. Both ask with an object that carries just a class id, and compare messages are numbered
 * from 500 upward.
 */
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The message tables of the topology, mesh and intersection-result classes:
// their last numbers, check and compare, as the classes define them.
struct Tables
{
    int id;
    const char* name;
    // These are the last valid entry numbers, entry 0 not counted, so adding a message to a class
    // means raising its count here.
    int checks;
    int compares;
};
const Tables kTables[] = {
    {14, "AG_XCC_HEADER", 4, 16},    {15, "AG_MESH", 4, 6},          {16, "AG_MESHVERTEX", 23, 7},
    {17, "AG_MESHEDGE", 18, 12},     {18, "AG_MESHFACE", 16, 7},     {19, "AG_TRIBEZIER", 1, 5},
    {22, "AG_XCS_HEADER", 5, 18},    {23, "AG_XSS_3D_HEADER", 7, 6}, {24, "AG_XSS_HEADER", 11, 25},
    {25, "AG_TEDGE", 43, 7},         {26, "AG_BOUNDARY", 15, 4},     {27, "AG_FACE", 14, 6},
    {28, "AG_SHELL", 17, 4},         {29, "AG_PART", 3, 2},          {30, "AG_ASSEMBLY", 3, 3},
    {31, "AG_XFF_HEADER", 4, 0},     {32, "AG_PLATE", 7, 8},         {33, "AG_TSS_MESH", 25, 4},
};

// Entry 0 of each table reads "0: N (number of valid <class> ag_check()
// messages)" (or ag_compare()), N parsed by "0: %d " and naming the last entry;
// each entry k begins "k: "; the number past the last has no message.
TEST(agClassMessages, EveryTableOfEveryClass)
{
    for (const Tables& t : kTables) {
        SCOPED_TRACE(t.name);
        const ag_class_record* record = ag_get_class_record(unsigned(t.id));
        // ASSERT is used where the following lines dereference the pointer; a failure ends the
        // whole test, leaving the remaining classes unchecked.
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->messages, nullptr);
        const ag_ob ob = {t.id};
        for (bool compare : {false, true}) {
            SCOPED_TRACE(compare ? "compare" : "check");
            const int last = compare ? t.compares : t.checks;
            const char* const* table = compare ? record->messages->compare : record->messages->check;
            const std::string head = "0: " + std::to_string(last) + " (number of valid " + t.name +
                                     (compare ? " ag_compare() messages)" : " ag_check() messages)");
            EXPECT_EQ(std::string(table[0]), head);
            int parsed = -1;
            // The space after %d also matches the blank before the bracket, and a result of 1
            // means that the number was read.
            ASSERT_EQ(std::sscanf(table[0], "0: %d ", &parsed), 1);
            EXPECT_EQ(parsed, last);
            // The base belongs to the number asked for, not to the text: entry 7 of a compare
            // table is requested as 507 but still begins with "7: ".
            const int base = compare ? 500 : 0;
            for (int k = 1; k <= last; ++k) {
                const std::string text = ag_message(&ob, base + k);
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test.
                EXPECT_EQ(text.rfind(std::to_string(k) + ": ", 0), 0u) << text;
                // The 2 stands for the colon and the blank, so an entry holding only its number
                // fails.
                EXPECT_GT(text.size(), std::to_string(k).size() + 2) << "entry " << k << " has a text";
            }
            // The fallback text names the full number, base included: AG_MESH has 6 compare
            // entries, so 507 must give "No AG_MESH message for number 507." and a line break.
            EXPECT_EQ(std::string(ag_message(&ob, base + last + 1)),
                      "No " + std::string(t.name) + " message for number " + std::to_string(base + last + 1) +
                          ".\n");
        }
    }
}

// Texts are kept as they are written, misspellings and all.
TEST(agClassMessages, TextsWordForWord)
{
    const struct
    {
        // Here the ids come from the library's constants, while the table above spells them as
        // numbers.
        int id;
        int number;
        const char* text;
    } cases[] = {
        {AG_TEDGE_ID, 507, "7: Different parameter space edges"},
        {AG_TEDGE_ID, 18, "18: ag_domian() was unable to determine the pedge's domain"},
        {AG_TEDGE_ID, 39, "39: ->gcon has illegal value (<-1 or >2)"},
        {AG_PLATE_ID, 2, "2: (->P10 - ->P00) and (->P01 - ->P00) are not orthoganal"},
        {AG_SHELL_ID, 14, "14: The shell's faces have inconsistant normals."},
        {AG_FACE_ID, 9, "9: Tne face has an inner boundary with ->btype != 1."},
        {AG_XSS_HEADER_ID, 9, "9: cseg loop has a bac ->pcrvB"},
        {AG_XCS_HEADER_ID, 513, "13: data points have different ->md_C_to_sv values"},
        {AG_MESHEDGE_ID, 17, "17: ->ag_end0 has illegal value"},
        {AG_MESH_ID, 1, "1: The AG_MESH object class record is corrupt."},
        {AG_MESHVERTEX_ID, 1, "1: class record is corrupt"},
        {AG_TSS_MESH_ID, 15, "15: Polygon edges don't meet (polygon may have multiple components)"},
        {AG_XSS_3D_HEADER_ID, 504, "4: different ->x_xpts values"},
    };
    for (const auto& c : cases) {
        const ag_ob ob = {c.id};
        // The class name and number are added to the failure output because no trace is set in
        // this loop.
        EXPECT_EQ(std::string(ag_message(&ob, c.number)), c.text) << ag_name(unsigned(c.id)) << " " << c.number;
    }
}

} // namespace
