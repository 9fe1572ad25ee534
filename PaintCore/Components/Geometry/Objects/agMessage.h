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
