// Makes and reads flipbook files for the program's tests, through the
// flipbook document itself:
//   FlipbookFileTool make PATH   six frames of 40 x 30 at 8 per second, key
//                                frames 1 (red) and 3 (blue), played 1 to 6
//   FlipbookFileTool read PATH   prints "size W H fps F", "frames N",
//                                "keys K1 K2 ..." and "painted K1 ...", the
//                                key frames whose layers hold paint

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DocumentsOnDisk.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpDocumentManager.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"
#include "qoPathText.h"

namespace {

unsigned red(int, int) { return 0xff0000ffu; }
unsigned blue(int, int) { return 0xffff0000u; }

void showOnCanvas(TpAnimDocument& flipbook, bool& opened)
{
    ViewerParms parms;
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(40, 30, 1, 4), ilUChar, ilInterleaved);
    parms.m_viewWidth = 40;
    parms.m_viewHeight = 30;
    const int stack = PaintCore.AddLayerStack(parms);
    PaintCore.SetDisplayUpdate(stack, true, true);
    flipbook.populateLayerStack(stack, opened);
}

// Whether a layer of the stack holds a pixel that is not transparent within
// the frame.
bool painted(int stack, const ilSize& frame)
{
    std::vector<std::uint32_t> row(size_t(frame.x));
    const int count = PaintCore.GetLayerCount(stack, true);
    for (int index = 1; index <= count; ++index) {
        int x = 0, y = 0;
        ilSmartImage* image = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(index, stack, true), stack);
        for (int line = 0; image && line < frame.y; ++line) {
            image->getSubTile3D(0, line, 0, frame.x, 1, 1, row.data(), 0, line, 0, frame.x, 1, 1, nullptr);
            if (std::any_of(row.begin(), row.end(), [](std::uint32_t pixel) { return pixel >> 24 != 0; }))
                return true;
        }
    }
    return false;
}

int make(DocumentsOnDisk& world, const std::string& path)
{
    world.closeDocument();
    TpAnimDocument& flipbook = *TpDocumentManager::theOne()->createNewAnimDocument();
    flipbook.initialize(40, 30, 8, 6);
    bool opened = true;
    showOnCanvas(flipbook, opened);
    addPaintedLayer(flipbook.GetFrameLayerStackHandle(1), "Red", &red);
    flipbook.setActiveFrame(3);
    if (!flipbook.addKeyFrame(0))
        return 1;
    addPaintedLayer(flipbook.GetFrameLayerStackHandle(3), "Blue", &blue);
    flipbook.setActiveFrame(1);
    return flipbook.saveAs(qoOS::fromUTF8(path.c_str())) ? 0 : 1;
}

int read(DocumentsOnDisk& world, const std::string& path)
{
    world.closeDocument();
    TpAnimDocument& flipbook = *TpDocumentManager::theOne()->createNewAnimDocument();
    flipbook.open(qoOS::fromUTF8(path.c_str()));
    bool opened = false;
    showOnCanvas(flipbook, opened);
    if (!opened)
        return 1;
    const ilSize size = flipbook.getFrameSize();
    std::printf("size %d %d fps %u\n", int(size.x), int(size.y), flipbook.getFramePerSecond());
    std::printf("frames %u\nkeys", flipbook.getFrameNumber());
    for (unsigned int frame = 1; frame <= flipbook.getFrameNumber(); ++frame)
        if (flipbook.isKeyFrame(frame))
            std::printf(" %u", frame);
    std::printf("\npainted");
    for (unsigned int frame = 1; frame <= flipbook.getFrameNumber(); ++frame)
        if (flipbook.isKeyFrame(frame) && painted(flipbook.GetFrameLayerStackHandle(frame), size))
            std::printf(" %u", frame);
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "make") != 0 && std::strcmp(argv[1], "read") != 0)) {
        std::fprintf(stderr, "usage: %s make|read PATH\n", argc > 0 ? argv[0] : "FlipbookFileTool");
        return 2;
    }
    DocumentsOnDisk world;
    return std::strcmp(argv[1], "make") == 0 ? make(world, argv[2]) : read(world, argv[2]);
}
