/*
 * Sets up the world the main window's tests run in and makes the image files they open. A
 * WindowTestWorld installs a port in the shared service registry, points it at its own window and
 * opens a first document; its destructor undoes the installation, so two worlds must not overlap.
 * The damaged and relabelled files start as real saves, whose bytes are then patched on disk.
 */
#include "WindowTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "PaintManager.h"
#include "RunProgram.h"
#include "TpDevuroDocument.h"
#include "TpServiceRegistry.h"
#include "WindowControllerPort.h"

const char* const kNewerQuestion = "This file was created with a newer version of Inkmoor. Not all the data is "
                                   "supported. Do you want to open it in read-only mode?";
const char* const kUsualCauses = "This is not a valid image file, its format or its size is not supported, or you "
                                 "may not have read permission for it.";
const char* const kStackLineCopyDisagrees =
    "The file is damaged: its layers cannot be read; its stack line and the copy of it in HostComputer disagree.";

namespace {

// Colours the diagonals where x + y divides by 3: (0, 0) and (1, 2) get ink, (1, 0) stays 0.
unsigned ink(int x, int y) { return (x + y) % 3 == 0 ? 0xff2040c0u : 0u; }

} // namespace

WindowTestWorld::WindowTestWorld()
{
    TpServiceRegistry::theOne().install<WindowControllerPort>(std::make_unique<WindowControllerPort>()).setCurrent(&window);
    EXPECT_TRUE(window.doFileNew(nullptr));
}

WindowTestWorld::~WindowTestWorld()
{
    // Members are destroyed after this body, so the port drops its pointer while window still
    // exists.
    tpPort<WindowControllerPort>().setCurrent(nullptr);
    TpServiceRegistry::theOne().remove<WindowControllerPort>();
}

TpDevuroDocument& WindowTestWorld::document() const { return *window.currentDocument(); }

void WindowTestWorld::paint()
{
    addPaintedLayer(document().GetLayerStackHandle(), "Ink", &ink);
    document().setDirty(true);
    world.composite();
}

std::string WindowTestWorld::saveAs(const std::string& name)
{
    const std::string path = world.file(name);
    EXPECT_TRUE(document().saveAs(wide(path)));
    return path;
}

std::string WindowTestWorld::cutShortCopy(const std::string& name)
{
    const std::string path = world.file(name);
    EXPECT_TRUE(document().saveCopyTo(wide(path), false));
    std::vector<unsigned char> bytes = readFileBytes(path);
    // The product comes first, as 3 / 5 alone is 0 in integers: 1001 bytes become 600.
    bytes.resize(bytes.size() * 3 / 5);
    EXPECT_TRUE(writeFileBytes(path, bytes));
    return path;
}

int WindowTestWorld::layerCount() const { return PaintCore.GetLayerCount(document().GetLayerStackHandle(), true); }

void relabel(const std::string& path, const std::string& version)
{
    std::vector<unsigned char> bytes = readFileBytes(path);
    const std::string mark = "MultiLayer TIFF V1.1";
    ASSERT_EQ(version.size(), 4u) << "the label keeps its length";
    const auto at = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
    ASSERT_NE(at, bytes.end());
    // The version is the last 4 of the mark's 20 characters, so writing starts at 16. A file
    // relabelled once no longer holds the mark and fails the search above.
    std::copy(version.begin(), version.end(), at + long(mark.size() - version.size()));
    ASSERT_TRUE(writeFileBytes(path, bytes));
}

void makeNewer(const std::string& path) { relabel(path, "V1.2"); }

std::string damagedStackLine(WindowTestWorld& w, const std::string& name, const std::string& firstLayer,
                             bool bothCopies)
{
    const std::string path = w.world.file(name);
    EXPECT_TRUE(w.document().saveCopyTo(wide(path), false));
    std::vector<unsigned char> bytes = readFileBytes(path);
    std::string text(bytes.begin(), bytes.end());
    const std::regex line("[0-9]{3}, [0-9]{3}, [0-9a-f]{8}, 000, [01], 000");
    int changed = 0;
    for (std::sregex_iterator at(text.begin(), text.end(), line), end; at != end; ++at) {
        if (changed == 1 && !bothCopies)
            break;
        // The fourth field starts 20 characters in: 3 + 2 + 3 + 2 + 8 + 2 for three fields and
        // their separators. Matches come from text, so patching bytes leaves the iterator valid.
        std::copy(firstLayer.begin(), firstLayer.end(), bytes.begin() + at->position() + 20);
        ++changed;
    }
    EXPECT_EQ(changed, bothCopies ? 2 : 1);
    EXPECT_TRUE(writeFileBytes(path, bytes));
    return path;
}
