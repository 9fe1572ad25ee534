#pragma once

// The numbered texts of check and compare results.

struct ag_ob;

// The text of result `number` for the object's class: numbers of 500 and above
// are compare results (the class's number plus 500, as ag_compare answers), the
// others check results.  0 (and 500) gives "No errors or differences detected in
// <class> object.\n", a number outside the class's table "No <class> message for
// number <number>.\n", an object that is null or of an unknown class "Unknown
// object ID.\n".  Formatted texts live in one buffer that the next call overwrites.
const char* ag_message(const ag_ob* ob, int number);

// Prints, through the print hook, two blanks per indent level, a tab and the text
// of ag_message, with a line break when the text has none at its end.
void ag_print_message(const ag_ob* ob, int number, int indent);

// A class's check and check_print slots from one walk over its tests:
// walk(report) runs the tests in their order and calls report(code) for each one
// that fails, stopping at the first for which report answers true.
// The check slot's answer: the code of the first failing test, 0 when all pass.
template <typename Walk>
int AGI_first_failure(Walk walk)
{
    int first = 0;
    walk([&](int code) {
        first = code;
        return true;
    });
    return first;
}
// The check_print slot's answer: the message of every failing test printed for
// ob at the indent; 100 when one failed, else 0.
template <typename Walk>
int AGI_print_failures(const ag_ob* ob, int indent, Walk walk)
{
    bool printed = false;
    walk([&](int code) {
        ag_print_message(ob, code, indent);
        printed = true;
        return false;
    });
    return printed ? 100 : 0;
}
