#ifndef QODEBUGOUTPUT_H
#define QODEBUGOUTPUT_H

#include "qoDebugTrace.h"
#include "qoIString.h"

#include <cstdarg>
#include <memory>

namespace qoOS {
class File;
}

namespace qoDebugTools {

// A text sink for diagnostic dumps: indented, brace-nested sections written to
// standard output, standard error or a file.  Every printing operation does nothing
// while the output is disabled.  Lines are cut at 255 bytes.  One thread at a time.
class qoDebugOutput : public qoDebugTrace {
public:
    // An empty destination or "stdout" selects standard output, "stderr" standard
    // error; any other text is a file path, and an existing file of that name is
    // deleted at once so that each run starts a fresh file.
    qoDebugOutput(const qoString::IString& name, const qoString::IString& destination);
    // The same with texts in the process multibyte encoding.
    qoDebugOutput(const char* name, const char* destination);
    ~qoDebugOutput() override;
    qoDebugOutput(const qoDebugOutput&) = delete;
    qoDebugOutput& operator=(const qoDebugOutput&) = delete;

    // The margin of the current depth, then the text.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void printfNoIndent(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void printI(const qoString::IString& text);

    // A title line and an indented "{" line; the depth goes up by one.
    virtual void sectionI(const qoString::IString& title);
    virtual void section(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void vsection(const char* format, va_list arguments);
    // The depth goes down by one, then a "}" line at the title's margin.
    virtual void endSection();

    // Writes raw text: up to its NUL on a standard stream, `length` bytes to a file.
    void reportString(const char* text, unsigned long length);

    unsigned getDepth() const { return m_depth; }

    static const char* const sm_Stdout;
    static const char* const sm_Stderr;

private:
    enum class Destination { Stdout, Stderr, File };

    void initialize(const qoString::IString& destination);
    void indent();
    void vprint(const char* format, va_list arguments);

    Destination m_destination;
    std::unique_ptr<qoOS::File> m_file;
    unsigned m_depth;
};

// Opens a section with `enter` and closes it at the end of its scope.
class qoDebugOutputSection {
public:
    explicit qoDebugOutputSection(qoDebugOutput* output);
    ~qoDebugOutputSection();
    qoDebugOutputSection(const qoDebugOutputSection&) = delete;
    qoDebugOutputSection& operator=(const qoDebugOutputSection&) = delete;

    void enter(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    qoDebugOutput* m_output;
    unsigned m_open;   // sections opened through this object
};

} // namespace qoDebugTools

#endif
