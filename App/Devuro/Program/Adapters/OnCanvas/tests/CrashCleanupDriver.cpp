// Paints a document, saves it, paints it again, lets auto-save write that,
// then arms the crash reporter as the shell does, with the on-canvas
// controls' clean-up, and raises SIGSEGV.
//
//   CrashCleanupDriver <side file>
//
// The side file gets "folder <shared data folder>", "document <path>" and
// "saved <copy of the file as saved>", "autosaved <fingerprint>" once auto-save
// committed, "armed", and "dialog <text>" for every message box asked for.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "DocumentsOnDisk.h"
#include "DocumentsPort.h"
#include "OnCanvasPort.h"
#include "TestCrashInfo.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpDevuroDocument.h"
#include "TpDocumentCache.h"
#include "TpDocumentsAdapter.h"
#include "TpOnCanvasPortAdapter.h"
#include "TpServiceRegistry.h"
#include "qoAlertMessage.h"
#include "qoLayeredTiffIO.h"
#include "qoPathText.h"
#include "qoVEKClient.h"

namespace {

std::ofstream sSide;

unsigned red(int x, int) { return x % 3 == 0 ? 0xff0000ffu : 0u; }
unsigned blue(int, int y) { return y % 4 == 0 ? 0xffff0000u : 0u; }

// Any message box is written down and answered with its first button.
struct Recorder : qoAlertMessage::Presenter
{
    int present(const qoAlertMessage::Alert& alert) override
    {
        sSide << "dialog " << alert.messageText.asUTF8() << std::endl;
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    sSide.open(argv[1]);
    Recorder recorder;
    qoAlertMessage::setPresenter(&recorder);

    qoLayeredTiffIO::initTiffLib();
    DocumentsOnDisk world;
    sSide << "folder " << world.sharedFolder() << std::endl;
    TpServiceRegistry& registry = TpServiceRegistry::theOne();
    registerDocumentAdapters(registry);
    registry.install<OnCanvasPort>(std::make_unique<TpOnCanvasPortAdapter>());
    TpAutoSaveRestoreManager& manager = TpAutoSaveRestoreManager::theOne();
    manager.reset();

    bool opened = true;
    TpDevuroDocument& document = world.newDocument();
    document.setNewCanvasSize(64, 48);
    world.attach(document, 64, 48, opened);
    const int stack = document.GetLayerStackHandle();
    manager.onDocumentCreated(&document);

    addPaintedLayer(stack, "Red", &red);
    const std::string documents = world.file("documents");
    std::filesystem::create_directory(documents);
    const std::string path = documents + "/picture.tif";
    chooseWriterFor(document, path);
    if (!document.saveAs(qoOS::fromUTF8(path.c_str())))
        return 3;
    std::filesystem::copy_file(path, world.file("saved.tif"));
    sSide << "document " << path << "\nsaved " << world.file("saved.tif") << std::endl;

    // Changed since: the copy in memory differs from the file.
    addPaintedLayer(stack, "Blue", &blue);
    document.setDirty(true);
    manager.onUndoQueueChange(true);
    manager.onAppIdle();
    while (manager.cache()->saving())
        manager.onRunIdleTimer();
    sSide << "autosaved " << std::hash<std::string>()(documentFingerprint(stack).text) << std::endl;

    qoVEK::VEKClient::getVEKClient()->initialize(
        std::make_unique<TestCrashInfo>(L"CrashCleanupDriver", world.file("crash")), tpPort<OnCanvasPort>().crashCleanup());
    sSide << "armed" << std::endl;
    std::raise(SIGSEGV);
    return 4;
}
