// The process: the command line before any Qt object, one running program per
// user session, the adapters of every built subsystem, then the Qt
// application with the shell object, whose loop is the only one.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include <QApplication>

#include "PCoreMemMgr.h"
#include "TpApplication.h"
#include "TpApplicationHandOver.h"
#include "TpCocoaApplication.h"
#include "TpCommandLine.h"
#include "TpFeatureManager.h"
#include "TpOnCanvasAdapters.h"
#include "TpPaneMgr.h"
#include "TpProgramAdapters.h"
#include "TpMacGLView.h"
#include "TpProgramTextRenderer.h"
#include "TpServiceRegistry.h"
#include "TpTestHarness.h"
#include "TpToolsAdapters.h"
#include "qoAppMain.h"
#include "qoPathText.h"
#include "qoUICocoaFactory.h"
#include "qoUICocoaWebModule.h"
#include "qoVideoExporterModule.h"

namespace {

// A Qt platform plug-in folder shipped beside the executable; the system's
// plug-ins otherwise.
void setQtPluginDirectory()
{
    const std::string folder = qoOS::toUTF8(qoOS::AppMain::getInstance()->getAppLocation()) + "/plugins/platforms";
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    qoOS::AppMain::getInstance()->addDirectoryToPath(qoOS::fromUTF8(folder.c_str()));
    setenv("QT_QPA_PLATFORM_PLUGIN_PATH", folder.c_str(), 1);
}

// A plugin library of the program (the web views, the movie writer): beside
// the program in the build tree, in the library folder once installed.
std::string pluginLibrary(const char* file, const char* installed)
{
    const std::string folder = qoOS::toUTF8(qoOS::AppMain::getInstance()->getAppLocation());
    const std::string beside = folder + "/" + file;
    struct stat info{};
    return stat(beside.c_str(), &info) == 0 ? beside : folder + "/" + installed;
}

std::vector<qoString::IString> filesOf(const TpCommandLine& line)
{
    std::vector<qoString::IString> files;
    for (const std::string& file : line.m_files)
        files.push_back(qoOS::fromUTF8(file.c_str()));
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string program = TpCommandLine::programName(argc > 0 ? argv[0] : nullptr);
    const TpCommandLine line = TpCommandLine::parse(argc, argv);
    switch (line.m_outcome) {
    case TpCommandLine::kHelp:
        std::fputs(TpCommandLine::usage(program).c_str(), stdout);
        return 0;
    case TpCommandLine::kVersion:
        std::fputs(qoOS::toUTF8(TpFeatureManager::consoleVersionString()).c_str(), stdout);
        return 0;
    case TpCommandLine::kBadValue:
        std::fputs(line.errorText(program).c_str(), stderr);
        return 2;
    case TpCommandLine::kBadOption:
        std::fputs(TpCommandLine::usage(program).c_str(), stderr);
        return 2;
    case TpCommandLine::kRun:
        break;
    }

    // Before anything else, so that two starts never both go on.  The claim
    // is held until main returns, after the shutdown let the auto-save
    // folder go.
    TpApplicationHandOver::Start start = TpApplicationHandOver::toRunningProgram(line);
    switch (start.result) {
    case TpApplicationHandOver::kHandedOver:
        return 0;
    case TpApplicationHandOver::kRefused:
        std::fprintf(stderr, "%s: %s is running already; a test recording needs a program of its own\n",
                     program.c_str(), program.c_str());
        return 1;
    case TpApplicationHandOver::kNoAnswer:
        std::fprintf(stderr, "%s: %s is running already but did not answer within %.0f seconds; nothing more was "
                     "handed over to it\n", program.c_str(), program.c_str(), TpApplicationHandOver::kPatienceSeconds);
        return 1;
    case TpApplicationHandOver::kNotTaken:
        std::fprintf(stderr, "%s: %s is running already but did not take what this start handed over\n",
                     program.c_str(), program.c_str());
        return 1;
    case TpApplicationHandOver::kNoneRunning:
        break;
    }

    line.applyTo(TpTestHarness::instance());
    PCoreMemMgr::startup(PCoreMemMgr::enabledByEnvironment());
    TpServiceRegistry& registry = TpServiceRegistry::theOne();
    registerProgramAdapters(registry);
    TpProgramTextRenderer textRenderer;
    TpTextRenderLink::install(&textRenderer);
    setQtPluginDirectory();
    qoVideoExporterModule::install(pluginLibrary(DEVURO_VIDEO_EXPORT_FILE, DEVURO_VIDEO_EXPORT_INSTALLED));

    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // The news pages' commands come in these schemes.
    const char* const newsSchemes[] = {"pelta-native", "inkmoor"};
    qoUI::CocoaWebModule::registerHostSchemes(newsSchemes, 2);
    // Every canvas-like view shares the canvas textures.
    TpMacGLView::setUpSharedContexts();
    int status = 0;
    {
        QApplication application(argc, argv);
        {
            // The pane toolkit and every pane window go before the Qt
            // application does.
            const std::unique_ptr<qoUI::CocoaFactory> toolkit = qoUI::CocoaFactory::install();
            qoUI::CocoaWebModule::registerWithFactory(pluginLibrary(DEVURO_WEB_VIEWS_FILE, DEVURO_WEB_VIEWS_INSTALLED));
            TpPaneMgr::installFakeMainWindow();

            TpCocoaApplication::Services services;
            services.channelClaim = &start.claim;
            TpCocoaApplication shell(services);
            shell.openFiles(filesOf(line));
            if (shell.launch()) {
                // Connected last, so run first: the ring and the tools go
                // while the brush database and the engine still run.
                if (TpApplication* application = TpApplication::theOne())
                    shutDownOnCanvasAndToolsAt(application->shutdownSignal());
                status = QApplication::exec();
            } else {
                status = shell.exitStatus();
            }
            // What a start-up that ended early left: its shutdown sent no
            // signal.
            shutDownOnCanvas();
            shutDownTools();
        }
        // Adapters may hold Qt objects.
        registry.clear();
    }
    TpTextRenderLink::install(nullptr);
    return status;
}
