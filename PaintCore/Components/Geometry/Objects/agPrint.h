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

// One line of print output, built from pieces and handed to the print hook
// whole: the one line at a time of the print methods.  A line holds at most
// width - 1 characters (99 by default, 1023 at most); a longer text is cut
// there and never written past, and a cut line whose text was to end in a line
// break still ends in one.  An empty line prints nothing.
class AGI_line
{
public:
    explicit AGI_line(int width = 100);
    AGI_line(const AGI_line&) = delete;
    AGI_line& operator=(const AGI_line&) = delete;

    // Appends the formatted piece; the break that ends a line comes last in its
    // format, never from an argument.
    void add(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Hands the line to the print hook and empties it.
    void print();

private:
    static constexpr int kMostWidth = 1024;
    char m_text[kMostWidth];
    int m_width;
    int m_length = 0;
    bool m_cut = false;
    bool m_breakWanted = false;
};

// Formats one line of at most 99 characters (cut as AGI_line cuts) and prints it
// through the hook.
void AGI_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
