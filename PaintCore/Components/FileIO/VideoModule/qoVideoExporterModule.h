#pragma once

#include <string>

class qoVideoExporter;

// The movie writer comes from a plugin library, opened on the first export,
// so that a start does not load the codec libraries, which most sessions
// never use.
class qoVideoExporterModule
{
public:
    // Installs a maker that opens the library at path on first use.  A
    // library that cannot be opened is reported once; there is then no
    // movie writer (the export fails).  Installing again forgets any earlier
    // attempt.
    static void install(const std::string& path);
    static bool isLoaded();

    // The entry the library exports, and its type.
    static constexpr const char* kEntry = "devuroMovieWriter";
    using Entry = qoVideoExporter* (*)();
};
