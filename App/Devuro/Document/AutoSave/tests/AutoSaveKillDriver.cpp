// Paints and auto-saves a document, and kills itself with SIGKILL at the
// point it is told: after a save was handed to the worker, after a number of
// completions were noticed, or at a step of a commit.  Or it crashes, with
// the program's crash reporter armed, once that save was committed.
//
//   AutoSaveKillDriver <side file> <save> <point>
//
// point 0: right after the save's files were handed over; 1 to 9: after that
// many completion ticks; 10 + n: after step n of its commit; -1: a crash
// (SIGSEGV) after the save.  The side file gets "folder <shared data
// folder>", then "start <n> <fingerprint>" before save n and "done <n>" once
// it was committed.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "DocumentsOnDisk.h"
#include "DocumentsPort.h"
#include "PaintManager.h"
#include "TestCrashInfo.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpDevuroDocument.h"
#include "TpDocumentCache.h"
#include "TpDocumentsAdapter.h"
#include "TpServiceRegistry.h"
#include "qoLayeredTiffIO.h"
#include "qoVEKClient.h"

namespace {

int sSave = 0;

unsigned stroke(int x, int y) { return (x * 7 + y * 3 + sSave * 11) % 13 == 0 ? 0xff0000ffu : 0u; }

void die() { kill(getpid(), SIGKILL); }

// The crash reporter armed with auto-save's crash mark as its clean-up, and a
// fault.
[[noreturn]] void crash(DocumentsOnDisk& world)
{
    registerDocumentAdapters(TpServiceRegistry::theOne());
    qoVEK::VEKClient::getVEKClient()->initialize(
        std::make_unique<TestCrashInfo>(L"AutoSaveKillDriver", world.file("crash")), tpPort<DocumentsPort>().prepareCrashMark());
    std::raise(SIGSEGV);
    std::abort();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    std::ofstream side(argv[1]);
    const int killSave = std::atoi(argv[2]);
    const int killPoint = std::atoi(argv[3]);

    qoLayeredTiffIO::initTiffLib();
    DocumentsOnDisk world;
    side << "folder " << world.sharedFolder() << std::endl;
    TpAutoSaveRestoreManager& manager = TpAutoSaveRestoreManager::theOne();
    manager.reset();
    bool opened = true;
    TpDevuroDocument& document = world.newDocument();
    document.setNewCanvasSize(64, 48);
    world.attach(document, 64, 48, opened);
    const int stack = document.GetLayerStackHandle();
    manager.onDocumentCreated(&document);

    for (sSave = 1; sSave <= 3; ++sSave) {
        addPaintedLayer(stack, ("Stroke " + std::to_string(sSave)).c_str(), &stroke);
        side << "start " << sSave << " " << std::hash<std::string>()(documentFingerprint(stack).text) << std::endl;
        const bool target = sSave == killSave;
        TpDocumentCache::setCommitStepHook([&](int step) {
            if (target && killPoint == 10 + step)
                die();
        });
        manager.onUndoQueueChange(true);
        manager.onAppIdle();
        if (target && killPoint == 0)
            die();
        for (int tick = 1; manager.cache()->saving(); ++tick) {
            manager.onRunIdleTimer();
            if (target && killPoint == tick)
                die();
        }
        side << "done " << sSave << std::endl;
        if (target && killPoint == -1)
            crash(world);
    }
    manager.reset();
    return 0;
}
