#include "WindowTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PaintManager.h"
#include "RunProgram.h"
#include "TpDevuroDocument.h"
#include "TpServiceRegistry.h"
#include "WindowControllerPort.h"

const char* const kNewerQuestion = "This file was created with a newer version of Inkmoor. Not all the data is "
                                   "supported. Do you want to open it in read-only mode?";

namespace {

unsigned ink(int x, int y) { return (x + y) % 3 == 0 ? 0xff2040c0u : 0u; }

} // namespace

WindowTestWorld::WindowTestWorld()
{
    TpServiceRegistry::theOne().install<WindowControllerPort>(std::make_unique<WindowControllerPort>()).setCurrent(&window);
    EXPECT_TRUE(window.doFileNew(nullptr));
}

WindowTestWorld::~WindowTestWorld()
{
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
    bytes.resize(bytes.size() * 3 / 5);
    EXPECT_TRUE(writeFileBytes(path, bytes));
    return path;
}

int WindowTestWorld::layerCount() const { return PaintCore.GetLayerCount(document().GetLayerStackHandle(), true); }

void makeNewer(const std::string& path)
{
    std::vector<unsigned char> bytes = readFileBytes(path);
    const std::string mark = "MultiLayer TIFF V1.1";
    const auto at = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
    ASSERT_NE(at, bytes.end());
    *(at + long(mark.size()) - 1) = '2';
    ASSERT_TRUE(writeFileBytes(path, bytes));
}
