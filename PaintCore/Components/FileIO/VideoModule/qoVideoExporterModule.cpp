/*
 * Loads the movie writer lazily. Installing only stores a path and registers a maker, and the
 * maker opens the library when a writer is asked for, then remembers the outcome, good or bad, in
 * one shared state.
 */
#include "qoVideoExporterModule.h"

#include <dlfcn.h>

#include <cstdio>

#include "qoVideoExporter.h"

namespace {

struct ModuleState {
    std::string path;
    bool tried = false;
    qoVideoExporter* writer = nullptr;
};

ModuleState& state()
{
    static ModuleState theOne;
    return theOne;
}

// Opens the library once and keeps its writer.  The library stays open for
// the process: its writer is the process's.
qoVideoExporter* writer()
{
    ModuleState& s = state();
    if (s.tried)
        return s.writer;
    // Set before the attempt, so a failure counts too: later calls return null without a second
    // message.
    s.tried = true;
    void* library = dlopen(s.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = library ? reinterpret_cast<qoVideoExporterModule::Entry>(dlsym(library, qoVideoExporterModule::kEntry))
                         : nullptr;
    if (!entry) {
        const char* why = dlerror();
        std::fprintf(stderr, "Devuro: the movie writer could not be loaded: %s\n", why ? why : s.path.c_str());
        return nullptr;
    }
    s.writer = entry();
    return s.writer;
}

} // namespace

void qoVideoExporterModule::install(const std::string& path)
{
    // Replacing the whole state also clears tried and writer, so the next request opens the new
    // path.
    state() = ModuleState{path};
    qoVideoExporter::installMaker(&writer);
}

bool qoVideoExporterModule::isLoaded()
{
    return state().writer != nullptr;
}
