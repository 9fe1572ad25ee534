/*
 * Checks the texts that go with the numbers returned by ag_check and ag_compare, and how they are
 * printed. One number selects both table and entry: from 1 up it means a check message, from 501
 * up a compare message, and 0 and 500 mean that nothing was found. The class comes from the id in
 * the object header, so most cases need no real object. The last two tests follow the texts
 * through the indented printer and the check that prints.
 */
#include "agGeometry.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Deletes its object at the end of the scope, also when a test stops early. It must not be copied,
// since both copies would delete the same object.
struct Owned
{
    explicit Owned(int id) : ob(ag_create(id)) {}
    ~Owned() { ag_delete(&ob); }
    ag_ob* ob;
};

TEST(agMessage, FormattedTexts)
{
    Owned list(AG_LIST_ID);
    Owned point(AG_POINT_ID);
    Owned compact(AG_COMPACT_SPLINE_ID);
    // A bare header on the stack with an id that no class has; it is never handed to ag_delete.
    ag_ob unregistered = {40};
    // The fallback text repeats the number as it was passed: 503 would be compare entry 3 of a
    // list, which has two, and the text says 503. A text that is found carries its number within
    // its table, so 501 begins with 1. The fallbacks end in a line break and the table texts do
    // not.
    struct Case
    {
        const char* name;
        const ag_ob* ob;
        int number;
        const char* text;
    } cases[] = {
        {"no errors", list.ob, 0, "No errors or differences detected in AG_LIST object.\n"},
        {"no differences", point.ob, 500, "No errors or differences detected in AG_POINT object.\n"},
        {"past the check table", list.ob, 13, "No AG_LIST message for number 13.\n"},
        {"negative", point.ob, -2, "No AG_POINT message for number -2.\n"},
        {"past the compare table", list.ob, 503, "No AG_LIST message for number 503.\n"},
        {"a class without messages", compact.ob, 1, "No AG_COMPACT_SPLINE message for number 1.\n"},
        {"null object", nullptr, 1, "Unknown object ID.\n"},
        {"unknown class", &unregistered, 1, "Unknown object ID.\n"},
        {"list compare 501", list.ob, 501, "1: Lists have different lengths"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(ag_message(c.ob, c.number)), c.text) << c.name;
}

// Every entry of the tables, word for word: check entries by their number,
// compare entries by their number plus 500.
TEST(agMessage, TablesWordForWord)
{
    // The wording and the numbering are both fixed here, so a message that is changed or moved
    // needs the same change in this list.
    struct Case
    {
        int id;
        int number;
        const char* text;
    } cases[] = {
        {AG_OB_ID, 1, "1: The AG_OB object class record is corrupt."},
        {AG_GOB_ID, 1, "1: The AG_GOB object class record is corrupt."},
        {AG_POB_ID, 1, "1: The AG_POB object class record is corrupt."},
        {AG_POB1_ID, 1, "1: The AG_POB1 class record has been corrupted."},
        {AG_POB2_ID, 1, "1: The AG_POB2 class record has been corrupted."},
        {AG_LIST_ID, 1, "1: The AG_LIST object class record is corrupt."},
        {AG_LIST_ID, 2, "2: List has length < 0"},
        {AG_LIST_ID, 3, "3: List has length == 0 and ->link0 is not NULL"},
        {AG_LIST_ID, 4, "4: List has length == 0 and ->link is not NULL"},
        {AG_LIST_ID, 5, "5: List has length > 0 and ->link0 is NULL"},
        {AG_LIST_ID, 6, "6: List contains a bad object"},
        {AG_LIST_ID, 7, "7: A link has NULL ->next"},
        {AG_LIST_ID, 8, "8: A link has NULL ->prev"},
        {AG_LIST_ID, 9, "9: link->next->prev != link"},
        {AG_LIST_ID, 10, "10: link->prev->next != link"},
        {AG_LIST_ID, 11, "11: list->length != number of links"},
        {AG_LIST_ID, 12, "12: list->link not in loop beginning with list->link0"},
        {AG_LIST_ID, 501, "1: Lists have different lengths"},
        {AG_LIST_ID, 502, "2: Lists have different objects"},
        {AG_POINT_ID, 1, "1: The AG_POINT object class record is corrupt."},
        {AG_POINT_ID, 2, "2: ->dim < 0"},
        {AG_POINT_ID, 3, "3: ->dim > 0 but ->array is NULL"},
        {AG_POINT_ID, 4, "4: ->dim equals 0, but ->array is not NULL"},
        {AG_POINT_ID, 5, "5: ->box is incorrectly set"},
        {AG_POINT_ID, 501, "1: Different dimensions."},
        {AG_POINT_ID, 502, "2: First point has a NULL ->array pointer."},
        {AG_POINT_ID, 503, "3: Second point has a NULL ->array pointer."},
        {AG_POINT_ID, 504, "4: Points have different values."},
        {AG_POINT_ID, 505, "5: Bounding boxes have different values"},
    };
    for (const Case& c : cases) {
        // The lookup goes by the id alone, so a header without any of the class's other fields
        // will do.
        const ag_ob header = {c.id};
        EXPECT_EQ(std::string(ag_message(&header, c.number)), c.text) << ag_name(unsigned(c.id)) << " " << c.number;
    }
    // One past the last entry of each table.
    const int last[][3] = {{AG_OB_ID, 1, 0}, {AG_POB2_ID, 1, 0}, {AG_LIST_ID, 12, 2}, {AG_POINT_ID, 5, 5}};
    for (const auto& t : last) {
        const ag_ob header = {t[0]};
        const std::string name = ag_name(unsigned(t[0]));
        EXPECT_EQ(ag_message(&header, t[1] + 1),
                  "No " + name + " message for number " + std::to_string(t[1] + 1) + ".\n");
        EXPECT_EQ(ag_message(&header, 501 + t[2]),
                  "No " + name + " message for number " + std::to_string(501 + t[2]) + ".\n");
    }
}

TEST(agMessage, IndentedPrinting)
{
    Owned list(AG_LIST_ID);
    agPrintCapture printed;
    ag_print_message(list.ob, 501, 2);
    // Two spaces for each level of indent, then a tab. The printer adds the line break that the
    // table text lacks, but not a second one where the text already ends in one.
    EXPECT_EQ(printed.text(), "    \t1: Lists have different lengths\n");
    printed.clear();
    ag_print_message(list.ob, 0, 0);
    EXPECT_EQ(printed.text(), "\tNo errors or differences detected in AG_LIST object.\n") << "no second line break";
}

// The check with messages prints every failing test and answers 100.
TEST(agMessage, CheckPrintOfAPoint)
{
    ag_point* point = agMakePoint({1, 2}, true);
    const ag_class_record* record = ag_get_class_record(AG_POINT_ID);
    agPrintCapture printed;
    // A sound point gives 0 and prints nothing.
    EXPECT_EQ(record->check_print(point, 1), 0);
    EXPECT_EQ(printed.text(), "");
    point->dim = -1;
    // The plain check stops at the first failing test and returns its number, 2. The printing
    // check goes on and reports 5 as well, so its result, 100, says that something failed but not
    // what.
    EXPECT_EQ(ag_check(point), 2);
    EXPECT_EQ(record->check_print(point, 1), 100);
    EXPECT_EQ(printed.text(), "  \t2: ->dim < 0\n  \t5: ->box is incorrectly set\n");
    // The true dimension must be back before the point is deleted.
    point->dim = 2;
    ag_delete(&point);
}

} // namespace
