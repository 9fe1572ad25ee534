// The program the kill test of saving runs and kills.  Modes:
//   make <path>                      a document of four 600 x 400 layers saved as path
//   save <path> <point> [<new path>] opens path, adds a layer and saves it in
//                                    place (or as the new path); killed at point
//   fingerprint <path>               opens path and prints what its stack holds
// The kill points are places in the save's output: "write:K" before the Kth
// write, "sync:K" just after the Kth sync (the file's sync, then the folder's
// after the rename), "end" once the save returned, "none" never; and
// "exec:K", where before the Kth write the driver becomes another program,
// as a crash hands over to the crash report's program: a shell that writes a
// line on descriptor 3, closes it and becomes cat (reading its own input).
// Without a kill the save mode prints the number of writes and syncs it made.
// What it prints goes to the file $SAVE_KILL_DRIVER_OUT (the engine talks on
// the standard output).  Exit codes: 0 done, 1 bad arguments, 2 the open
// failed, 3 the save failed.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "DocumentsOnDisk.h"
#include "PaintManager.h"
#include "TpDevuroDocument.h"
#include "qoOutputFileIO.h"
#include "qoPathText.h"

namespace {

// The output layer that kills the program at its point and counts the rest.
class KillPoints : public qoOutputFileIO
{
public:
    KillPoints(const std::string& point)
    {
        if (point.rfind("write:", 0) == 0)
            m_killBeforeWrite = std::atoi(point.c_str() + 6);
        else if (point.rfind("sync:", 0) == 0)
            m_killAfterSync = std::atoi(point.c_str() + 5);
        else if (point.rfind("exec:", 0) == 0)
            m_execBeforeWrite = std::atoi(point.c_str() + 5);
        install(this);
    }
    ~KillPoints() override { install(nullptr); }

    ssize_t writeAt(int fd, const void* buffer, std::size_t bytes, std::uint64_t offset) override
    {
        if (++m_writes == m_killBeforeWrite)
            std::raise(SIGKILL);
        if (m_writes == m_execBeforeWrite) {
            // What closes on exec is released only as the new program first
            // runs, so the word on descriptor 3 comes from that program.
            execlp("sh", "sh", "-c", "echo >&3 && exec cat 3>&-", static_cast<char*>(nullptr));
            std::raise(SIGKILL);
        }
        return qoOutputFileIO::writeAt(fd, buffer, bytes, offset);
    }
    int sync(int fd) override
    {
        const int result = qoOutputFileIO::sync(fd);
        if (++m_syncs == m_killAfterSync)
            std::raise(SIGKILL);
        return result;
    }

    int m_writes = 0;
    int m_syncs = 0;

private:
    int m_killBeforeWrite = 0;
    int m_killAfterSync = 0;
    int m_execBeforeWrite = 0;
};

unsigned gradient(int x, int y) { return 0xff000000u | unsigned((x / 6) & 0xff) | unsigned((y / 4) & 0xff) << 8; }
unsigned stripes(int x, int) { return (x / 32) % 2 ? 0xc0c00000u : 0u; }
unsigned dots(int x, int y) { return (x * 7 + y * 3) % 11 == 0 ? 0xff00ff00u : 0u; }
unsigned change(int x, int y) { return (x + y) % 97 < 40 ? 0x80008080u : 0u; }

qoString::IString wide(const char* text) { return qoOS::fromUTF8(text); }

void report(const std::string& text)
{
    const char* path = std::getenv("SAVE_KILL_DRIVER_OUT");
    if (FILE* out = path ? std::fopen(path, "w") : nullptr) {
        std::fputs(text.c_str(), out);
        std::fclose(out);
    }
}

int make(DocumentsOnDisk& world, const char* path)
{
    bool opened = true;
    TpDevuroDocument& document = world.newDocument();
    document.setNewCanvasSize(600, 400);
    world.attach(document, 600, 400, opened);
    const int stack = document.GetLayerStackHandle();
    addPaintedLayer(stack, "Gradient", &gradient);
    addPaintedLayer(stack, "Stripes", &stripes);
    addPaintedLayer(stack, "Dots", &dots);
    world.composite();
    chooseWriterFor(document, path);
    return document.saveAs(wide(path)) ? 0 : 3;
}

int save(DocumentsOnDisk& world, const char* path, const std::string& point, const char* newPath)
{
    bool opened = false;
    TpDevuroDocument& document = world.openDocument(path, opened);
    if (!opened)
        return 2;
    addPaintedLayer(document.GetLayerStackHandle(), "Change", &change);
    document.setDirty(true);
    world.composite();
    KillPoints points(point);
    const bool saved = newPath ? document.saveAs(wide(newPath)) : document.save(TpDevuroDocument::kSaveInPlace, false);
    if (point == "end")
        std::raise(SIGKILL);
    if (!saved)
        return 3;
    report(std::to_string(points.m_writes) + " " + std::to_string(points.m_syncs) + "\n");
    return 0;
}

int fingerprint(DocumentsOnDisk& world, const char* path)
{
    bool opened = false;
    TpDevuroDocument& document = world.openDocument(path, opened);
    if (!opened)
        return 2;
    report(documentFingerprint(document.GetLayerStackHandle()).text);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 1;
    const std::string mode = argv[1];
    DocumentsOnDisk world;
    int result = 1;
    if (mode == "make")
        result = make(world, argv[2]);
    else if (mode == "save" && argc >= 4)
        result = save(world, argv[2], argv[3], argc >= 5 ? argv[4] : nullptr);
    else if (mode == "fingerprint")
        result = fingerprint(world, argv[2]);
    return result;
}
