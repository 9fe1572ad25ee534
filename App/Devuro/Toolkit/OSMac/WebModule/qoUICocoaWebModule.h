#pragma once

#include <string>

namespace qoUI {

// Web views come from a plugin library, opened when the first one is made, so
// that starting the program does not load the web engine, which most sessions
// never use.  The library registers the host schemes it was given and its own
// creator with the factory, which makes that view and every later one.
class CocoaWebModule
{
public:
    // Before the QApplication is made: the schemes in which a host's pages
    // address the application, kept for the library, and the shared GL
    // contexts the web engine needs.
    static void registerHostSchemes(const char* const* schemes, int count);
    // Gives the factory a creator that opens the library at path on first use.
    // A library that cannot be opened, or a platform on which no OpenGL
    // context can be made, is reported once; no web view is made.
    static void registerWithFactory(const std::string& path);
    static bool isLoaded();

    // The entry the library exports, and its type.
    static constexpr const char* kEntry = "devuroInstallWebViews";
    using Entry = void (*)(const char* const* schemes, int count);
};

} // namespace qoUI
