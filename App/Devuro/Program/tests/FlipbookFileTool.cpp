// Makes and reads flipbook files for the program's tests, through the
// flipbook document itself:
//   FlipbookFileTool make PATH   six frames of 40 x 30 at 8 per second, key
//                                frames 1 (red) and 3 (blue), played 1 to 6
//   FlipbookFileTool read PATH   prints "size W H fps F", "frames N" and
//                                "keys K1 K2 ..."

#include <cstdio>
#include <cstring>
#include <string>

#include "DocumentsOnDisk.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpDocumentManager.h"
#include "ViewerParms.h"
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
