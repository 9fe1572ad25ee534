// Every port of the shell, and the links installed after them (the canvas
// view's neighbours, the canvas frame's answers of the tools), after the
// program's own registration: a question
// still answered by the port's base (its "absent" answer) must be listed in
// the deviations' table of answers absent until their part is built, and a
// listed one must still be absent, so that the table stays the program's.
//
// A question is answered by the base when the adapter's virtual table holds
// the base's own function in its place (the Itanium layout of g++: a port
// derives from TpPort alone, so its table is the base's slots in order); the
// ports and the links' bases are built without folding identical functions,
// so each slot's function names its question.

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "ActionsPort.h"
#include "BrushManagerPort.h"
#include "BrushWindowsPort.h"
#include "CanvasViewPort.h"
#include "ColourPort.h"
#include "DocumentsPort.h"
#include "EnginePort.h"
#include "GuideToolsPort.h"
#include "NetworkPort.h"
#include "OnCanvasPort.h"
#include "PanesPort.h"
#include "PreferencesDialogPort.h"
#include "SelectionToolsPort.h"
#include "ToolsPort.h"
#include "TpCanvasNeighbours.h"
#include "TpCanvasOverlayTools.h"
#include "TpProgramAdapters.h"
#include "TpServiceRegistry.h"
#include "WindowControllerPort.h"
#include "WindowsPort.h"

namespace {

using Slot = void*;

const Slot* tableOf(const void* object) { return *static_cast<const Slot* const*>(object); }

// The slots of the table the object points into: the table's symbol size
// less its offset-to-top and type-information words.
size_t slotCount(const void* object)
{
    Dl_info info{};
    void* entry = nullptr;
    if (!dladdr1(tableOf(object), &info, &entry, RTLD_DL_SYMENT) || !entry)
        return 0;
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    return symbol->st_size / sizeof(Slot) - 2;
}

// "Port::question" for a function of the port's own.
std::string questionName(Slot function)
{
    Dl_info info{};
    if (!dladdr(function, &info) || !info.dli_sname)
        return "";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                    std::free);
    std::string name = status == 0 ? readable.get() : info.dli_sname;
    const size_t arguments = name.find('(');
    return arguments == std::string::npos ? name : name.substr(0, arguments);
}

// The questions that the registered adapters leave to their ports' bases,
// and the ports that answer none at all (no adapter, or one that adds
// nothing).
struct Walk
{
    std::set<std::string> absent;
    std::set<std::string> wholePorts;
    std::string problems;
};

// The base's table against the installed object's, slot by slot.
void walkTables(const char* portName, const void* base, const void* installed, Walk& found)
{
    const size_t count = slotCount(base);
    if (count == 0) {
        found.problems += std::string("no table size for ") + portName + "\n";
        return;
    }
    const Slot* own = tableOf(base);
    const Slot* seen = tableOf(installed);
    bool answersOne = false;
    for (size_t slot = 0; slot < count; ++slot) {
        const std::string name = questionName(own[slot]);
        if (name.find("::~") != std::string::npos)
            continue;
        if (own[slot] != seen[slot]) {
            answersOne = true;
            continue;
        }
        if (name.rfind(std::string(portName) + "::", 0) != 0)
            found.problems += "slot " + std::to_string(slot) + " of " + portName + " is named " + name + "\n";
        else
            found.absent.insert(name);
    }
    if (!answersOne)
        found.wholePorts.insert(portName);
}

template <class Port>
void walk(const char* portName, Walk& found)
{
    Port base;
    walkTables(portName, &base, &TpServiceRegistry::theOne().get<Port>(), found);
}

// A link the program installs after the ports, walked as a port is.
template <class Link>
void walkLink(const char* linkName, Walk& found)
{
    Link base;
    walkTables(linkName, &base, &Link::theOne(), found);
}

// The port or link question in backticks opening a table row ("Port::*" for
// every question of a port), or "" for a row of anything else.
std::string listedQuestion(const std::string& line)
{
    if (line.empty() || line[0] != '|')
        return {};
    const size_t open = line.find_first_not_of(" \t", 1);
    if (open == std::string::npos || line[open] != '`')
        return {};
    const size_t close = line.find('`', open + 1);
    if (close == std::string::npos)
        return {};
    const std::string name = line.substr(open + 1, close - open - 1);
    const size_t port = name.find("::");
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const std::string portName = name.substr(0, port == std::string::npos ? 0 : port);
    const std::string question = port == std::string::npos ? "" : name.substr(port + 2);
    if (portName.empty() || !std::all_of(portName.begin(), portName.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
        }))
        return {};
    if (question != "*" && (question.empty() || !std::all_of(question.begin(), question.end(), isWord)))
        return {};
    return name;
}

// The port and link questions in the first column of the table under the
// heading "Absent in the program until".
std::set<std::string> listedAbsent(const std::string& path)
{
    std::ifstream in(path);
    std::set<std::string> listed;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line.find("Absent in the program until") != std::string::npos;
            continue;
        }
        if (!inSection)
            continue;
        const std::string question = listedQuestion(line);
        if (!question.empty())
            listed.insert(question);
    }
    return listed;
}

TEST(AbsentAnswers, EveryPortQuestionLeftToItsBaseIsListed)
{
    TpServiceRegistry& registry = TpServiceRegistry::theOne();
    registerProgramAdapters(registry);
    Walk found;
    walk<ActionsPort>("ActionsPort", found);
    walk<BrushManagerPort>("BrushManagerPort", found);
    walk<BrushWindowsPort>("BrushWindowsPort", found);
    walk<CanvasViewPort>("CanvasViewPort", found);
    walk<ColourPort>("ColourPort", found);
    walk<DocumentsPort>("DocumentsPort", found);
    walk<EnginePort>("EnginePort", found);
    walk<GuideToolsPort>("GuideToolsPort", found);
    walk<NetworkPort>("NetworkPort", found);
    walk<OnCanvasPort>("OnCanvasPort", found);
    walk<PanesPort>("PanesPort", found);
    walk<PreferencesDialogPort>("PreferencesDialogPort", found);
    walk<SelectionToolsPort>("SelectionToolsPort", found);
    walk<ToolsPort>("ToolsPort", found);
    walk<WindowControllerPort>("WindowControllerPort", found);
    walk<WindowsPort>("WindowsPort", found);
    walkLink<TpCanvasNeighbours>("TpCanvasNeighbours", found);
    walkLink<TpCanvasOverlayTools>("TpCanvasOverlayTools", found);
    EXPECT_EQ(found.problems, "");
    ASSERT_FALSE(found.absent.empty()) << "the walk found no base answer at all: the table sizes are wrong";

    const std::set<std::string> listed = listedAbsent(DEVURO_DEVIATIONS);
    auto portOf = [](const std::string& name) { return name.substr(0, name.find("::")); };
    std::string unlisted, stale;
    for (const std::string& name : found.absent)
        if (!listed.count(name) && !listed.count(portOf(name) + "::*"))
            unlisted += "| `" + name + "` | |\n";
    for (const std::string& name : listed) {
        const bool whole = name.compare(name.size() - 3, 3, "::*") == 0;
        if (whole ? !found.wholePorts.count(portOf(name)) : !found.absent.count(name))
            stale += "  " + name + "\n";
    }
    EXPECT_EQ(unlisted, "") << "answered by the port's base in the program, not in the table of DEVIATIONS.md";
    EXPECT_EQ(stale, "") << "listed as absent, answered in the program";
    registry.clear();
}

} // namespace
