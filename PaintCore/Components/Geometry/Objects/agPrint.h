#pragma once

// The text print form of objects.  Everything the library prints goes through the
// print hook, never to a stream directly.

struct ag_ob;

// Prints one text unchanged.  The default writes it to standard output.
using agPrintHook = void (*)(const char* text);
extern agPrintHook ag_prstr;

// Installs a non-null hook; returns the previous one either way.
agPrintHook ag_init_prstr(agPrintHook hook);

// The set-up's print hook: the text to standard output with the format "%s".
void ag_prstr_stdout(const char* text);

// Prints "CLASS: <name>\n", then, for a level other than 0, the object through its
// class's print slot at that level and returns that result; level 0 returns 0.
// -1 for a null object, id 0 or a class without a record.
int ag_print(ag_ob* ob, int level);

// Formats into a buffer of 100 characters (a longer text is cut there) and prints
// it through the hook: the one line at a time of the print methods.
void AGI_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
