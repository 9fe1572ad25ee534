#pragma once

#include <cstdio>
#include <memory>

namespace qoString {
class CString;
}

namespace qoUI {

class Entity;

// Writes a tree of toolkit objects as numbered, indented text lines, and
// remembers on which line each entity was first written so that shared
// objects are written once.  Borrows the output stream; main thread only.
class DumpFile
{
public:
    explicit DumpFile(FILE* out);
    ~DumpFile();
    DumpFile(const DumpFile&) = delete;
    DumpFile& operator=(const DumpFile&) = delete;

    // "%05d: " with the current line number, the indentation of the level,
    // then the formatted text.  A format holding a newline ends the line.
    void printf(int indent, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The line on which e was first written, or -1 for a new entity, which is
    // recorded at the current line.
    int writtenEntity(const Entity* e);
    // The number the next line gets; the first line is 1.
    int currentLine() const;

    static const char* dumpBool(bool b) { return b ? "true" : "false"; }

    // Releases the indentation text shared by every dump file (tests).
    static void resetIndentation();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A readable form of a compiler type name: a nested name "N4qoUI6EntityE"
// becomes "qoUI::Entity"; any other name is copied unchanged.
void demangleCppTypeidName(qoString::CString& out, const char* in);

} // namespace qoUI
