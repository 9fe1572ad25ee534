/*
 * Formats diagnostic text and sends it, piece by piece, to the destination chosen at construction.
 * The printing calls check the enabled switch, write the margin through indent where they need
 * one, and then pass their text to reportString, the single place that touches a stream or file.
 * Opening a section raises m_depth and endSection lowers it, so the two must be paired for the
 * margins to line up. qoDebugOutputSection does that pairing by scope.
 */
#include "qoDebugOutput.h"

#include "qoFile.h"
#include "qoFileFactory.h"

#include <cstdio>
#include <cstring>

namespace qoDebugTools {

const char* const qoDebugOutput::sm_Stdout = "stdout";
const char* const qoDebugOutput::sm_Stderr = "stderr";

namespace {

const unsigned kFormatBufferSize = 256;
const unsigned kMaxIndentedDepth = 10;

// Compares without converting either text. A shorter wide text mismatches at its own terminator,
// so the loop does not read past it, and the final test rejects a longer one.
bool equals(const qoString::IString& text, const char* name)
{
    const wchar_t* wide = text.asWChar();
    size_t i = 0;
    for (; name[i]; ++i) {
        if (wide[i] != static_cast<wchar_t>(static_cast<unsigned char>(name[i])))
            return false;
    }
    return wide[i] == 0;
}

} // namespace

qoDebugOutput::qoDebugOutput(const qoString::IString& name, const qoString::IString& destination)
    : qoDebugTrace(name), m_destination(Destination::Stdout), m_depth(0)
{
    initialize(destination);
}

qoDebugOutput::qoDebugOutput(const char* name, const char* destination)
    : qoDebugOutput(qoString::IString(name, qoString::Multibyte, nullptr),
                    qoString::IString(destination, qoString::Multibyte, nullptr))
{
}

// The destructor is defined here, where File is a complete type, because the unique_ptr in the
// header only sees a forward declaration.
qoDebugOutput::~qoDebugOutput()
{
    if (m_file)
        m_file->close();
}

void qoDebugOutput::initialize(const qoString::IString& destination)
{
    if (destination.length() == 0 || equals(destination, sm_Stdout)) {
        m_destination = Destination::Stdout;
        return;
    }
    if (equals(destination, sm_Stderr)) {
        m_destination = Destination::Stderr;
        return;
    }
    m_destination = Destination::File;
    // The old file has to go now because reportString opens for appending and would otherwise add
    // to it. If no file object is made, m_file stays null and later text is dropped.
    m_file = qoOS::FileFactory::getFileFactory()->createFile(destination);
    if (m_file)
        m_file->deleteSelf(qoOS::File::DeleteNotRecursive);
}

void qoDebugOutput::indent()
{
    if (m_depth == 0)
        return;
    // Three columns per level up to depth 10, which is 30 spaces. Deeper levels keep a 30-column
    // blank behind a counter, so depth 12 gives "-2->" and then the blanks, and the margin stays
    // well inside the buffer however deep the nesting goes.
    char margin[kFormatBufferSize];
    if (m_depth <= kMaxIndentedDepth) {
        unsigned width = 3 * m_depth;
        std::memset(margin, ' ', width);
        margin[width] = 0;
    } else {
        std::snprintf(margin, sizeof margin, "-%u->%30s", m_depth - kMaxIndentedDepth, "");
    }
    reportString(margin, std::strlen(margin));
}

void qoDebugOutput::vprint(const char* format, va_list arguments)
{
    char buffer[kFormatBufferSize];
    int n = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    if (n < 0)
        return;
    // When the text is cut, n is the length it would have had in full, so the length is measured
    // from the buffer instead.
    reportString(buffer, std::strlen(buffer));
}

void qoDebugOutput::printf(const char* format, ...)
{
    if (!isEnabled())
        return;
    indent();
    va_list arguments;
    va_start(arguments, format);
    vprint(format, arguments);
    va_end(arguments);
}

void qoDebugOutput::printfNoIndent(const char* format, ...)
{
    if (!isEnabled())
        return;
    va_list arguments;
    va_start(arguments, format);
    vprint(format, arguments);
    va_end(arguments);
}

// The text does not pass through the format buffer, so it is written at full length and a "%" in
// it is ordinary text.
void qoDebugOutput::printI(const qoString::IString& text)
{
    if (!isEnabled())
        return;
    indent();
    const char* bytes = text.asMultibyte(qoString::Multibyte, nullptr);
    if (bytes)
        reportString(bytes, std::strlen(bytes));
}

void qoDebugOutput::sectionI(const qoString::IString& title)
{
    if (!isEnabled())
        return;
    printI(title);
    reportString("\n", 1);
    indent();
    reportString("{\n", 2);
    ++m_depth;
}

void qoDebugOutput::section(const char* format, ...)
{
    // There is no test of the switch here because vsection makes it. Overriding vsection therefore
    // changes this call and qoDebugOutputSection::enter as well.
    va_list arguments;
    va_start(arguments, format);
    vsection(format, arguments);
    va_end(arguments);
}

void qoDebugOutput::vsection(const char* format, va_list arguments)
{
    if (!isEnabled())
        return;
    indent();
    vprint(format, arguments);
    reportString("\n", 1);
    indent();
    reportString("{\n", 2);
    ++m_depth;
}

// The depth moves only while the output is enabled, so a section stays balanced only if the switch
// keeps its state between opening and closing.
void qoDebugOutput::endSection()
{
    if (!isEnabled())
        return;
    // An unbalanced close stays at the outermost margin instead of wrapping round.
    if (m_depth > 0)
        --m_depth;
    indent();
    reportString("}\n", 2);
}

void qoDebugOutput::reportString(const char* text, unsigned long length)
{
    switch (m_destination) {
    case Destination::Stdout:
        std::fputs(text, stdout);
        return;
    case Destination::Stderr:
        std::fputs(text, stderr);
        return;
    case Destination::File:
        // The file is opened and closed around each piece, so it is not held open between calls. A
        // failed open drops the piece without a report.
        if (!m_file || m_file->open(qoOS::File::OpenAppend).code() != 0)
            return;
        m_file->write(text, length, nullptr);
        m_file->close();
        return;
    }
}

qoDebugOutputSection::qoDebugOutputSection(qoDebugOutput* output) : m_output(output), m_open(0)
{
}

// Closes as many sections as enter opened, innermost first. The output is not owned and must
// outlive this object.
qoDebugOutputSection::~qoDebugOutputSection()
{
    for (; m_open > 0; --m_open)
        m_output->endSection();
}

void qoDebugOutputSection::enter(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    m_output->vsection(format, arguments);
    va_end(arguments);
    ++m_open;
}

} // namespace qoDebugTools
