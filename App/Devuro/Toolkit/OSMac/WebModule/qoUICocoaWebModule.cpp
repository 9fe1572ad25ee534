#include "qoUICocoaWebModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QOpenGLContext>

#include "qoUICocoaFactory.h"

namespace qoUI {

namespace {

struct ModuleState {
    std::vector<std::string> schemes;
    std::string path;
    bool tried = false;
    bool loaded = false;
};

ModuleState& state()
{
    static ModuleState theOne;
    return theOne;
}

// Opens the library once; true when its creator is now the factory's.
bool load()
{
    ModuleState& s = state();
    if (s.tried)
        return s.loaded;
    s.tried = true;
    // The web engine draws through OpenGL and ends the program when a view
    // is shown without a context: without OpenGL there are no web views.
    QOpenGLContext probe;
    if (!probe.create()) {
        std::fprintf(stderr, "Devuro: no OpenGL context can be made: no web views\n");
        return false;
    }
    void* library = dlopen(s.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = library ? reinterpret_cast<CocoaWebModule::Entry>(dlsym(library, CocoaWebModule::kEntry)) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "Devuro: the web views could not be loaded: %s\n", dlerror());
        return false;
    }
    std::vector<const char*> schemes;
    for (const std::string& scheme : s.schemes)
        schemes.push_back(scheme.c_str());
    entry(schemes.data(), int(schemes.size()));
    s.loaded = true;
    return true;
}

} // namespace

void CocoaWebModule::registerHostSchemes(const char* const* schemes, int count)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    state().schemes.assign(schemes, schemes + count);
}

void CocoaWebModule::registerWithFactory(const std::string& path)
{
    CocoaFactory* factory = CocoaFactory::getInstance();
    if (!factory)
        return;
    state().path = path;
    // Captures nothing: loading replaces, and so destroys, this creator.
    factory->setWebBrowserCreator([](WebBrowser* browser) -> ToolkitWebBrowserImpl* {
        if (!load())
            return nullptr;
        return CocoaFactory::getInstance()->realizeWebBrowser(browser);
    });
}

bool CocoaWebModule::isLoaded()
{
    return state().loaded;
}

} // namespace qoUI
