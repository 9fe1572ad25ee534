#pragma once

// A copy of the program's factory library in a folder of its own, with a
// preference folder for the user library, and what the marking menus hear;
// for the tests of the brush manager over a real library.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "BrushPresetDb.h"
#include "TpBrushCmds.h"
#include "TpBrushManager.h"
#include "qoMacResourceManager.h"

namespace {

using qoString::IString;

inline std::string utf8(const IString& text)
{
    return text.asUTF8();
}

inline bool exists(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

inline std::string shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// What the marking menus heard, in order: "+id name" and "-id".
std::vector<std::string> sHeard;
inline void heardAdd(const TpBrushManager::CustomBrushMMData& data)
{
    sHeard.push_back("+" + std::to_string(data.cmdId) + " " + utf8(data.name) + (data.iconName.isEmpty() ? "" : " @"));
}
inline void heardRemove(unsigned cmdId)
{
    sHeard.push_back("-" + std::to_string(cmdId));
}
// The pencil and the hard eraser have stock commands in the menus' table.
inline bool stockPencil(unsigned brushId, unsigned& cmdId)
{
    if (brushId != 0 && brushId != 10)
        return false;
    cmdId = brushId == 0 ? 509 : 510;
    return true;
}

int sMigrations = 0;
inline bool countMigration(BrushPresetDb&, const IString&)
{
    ++sMigrations;
    return true;
}

unsigned sNextId = 0;
inline IString nextId()
{
    IString id;
    id.format(L"id-%u", ++sNextId);
    return id;
}

class BrushLibrary : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { BrushPresetDb::initialize(&nextId, nullptr); }

    void SetUp() override
    {
        char pattern[] = "/tmp/brush-library-XXXXXX";
        m_root = ::mkdtemp(pattern);
        std::system(("mkdir -p '" + m_root + "/Resources/Presets' '" + m_root + "/prefs'").c_str());
        std::system(("cp '" DEVURO_FACTORY_LIBRARY "' '" + factory() + "'").c_str());
        resources()->setResourceFolder(IString((m_root + "/Resources").c_str(), qoString::UTF8));
        // The manager is the program's single one: what a test before left
        // in it (a library, a shelf of brushes made in code) goes.
        brushes.clearForTests();
        TpBrushCmds::theOne().clear();
        TpBrushManager::setMarkingMenuCommands(&heardAdd, &heardRemove);
        TpBrushManager::setLegacyMigration(&countMigration);
        sHeard.clear();
        sMigrations = 0;
    }
    void TearDown() override
    {
        brushes.OnAppShutdown();
        TpBrushManager::setMarkingMenuCommands(nullptr, nullptr);
        TpBrushManager::setStockCommandLookup(nullptr);
        TpBrushManager::setLegacyMigration(nullptr);
        std::system(("rm -rf '" + m_root + "'").c_str());
    }

    static qoMacResourceManager* resources()
    {
        return static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    }
    std::string factory() const { return m_root + "/Resources/Presets/brushes.sqlite3"; }
    std::string prefsPath() const { return m_root + "/prefs"; }
    IString prefs() const { return IString(prefsPath().c_str(), qoString::UTF8); }
    IString path(const std::string& name) const { return IString((m_root + "/" + name).c_str(), qoString::UTF8); }

    // A start of the program: the command map and the library as the
    // preference folder holds them.
    bool start()
    {
        brushes.OnAppShutdown();
        TpBrushCmds::theOne().clear();
        return brushes.load(prefs());
    }
    uint64_t groupNamed(const wchar_t* name) const
    {
        for (uint64_t g = 0; g < brushes.getGroupCount(); ++g)
            if (brushes.getGroupDisplayName(g) == IString(name))
                return g;
        return TpBrushManager::kNoGroup;
    }
    // Every group with its brushes' command ids and names, and the quick set.
    std::string state() const
    {
        std::string out;
        qo::vector<BrushGroupInfo> groups;
        brushes.getGroupInfo(groups);
        for (const BrushGroupInfo& group : groups) {
            out += utf8(group.displayName) + ":";
            for (const BrushIconInfo& brush : group.brushes)
                out += " " + std::to_string(brush.cmdId) + "=" + utf8(brush.name);
            out += "\n";
        }
        qo::vector<unsigned int> quick;
        brushes.getQuickBrushes(quick);
        out += "quick " + utf8(brushes.getQuickBrushSetName()) + ":";
        for (unsigned id : quick)
            out += " " + std::to_string(id);
        return out;
    }

    TpBrushManager& brushes = TpBrushManager::theOne();
    std::string m_root;
};

} // namespace
