// A Qt program with the crash reporter armed and SIGTERM and SIGINT watched:
// prints "ready", and on either signal runs its quit path ("quit path ran"),
// leaves the event loop, finalises the reporter and returns 0.

#include <cstdio>
#include <memory>

#include <QCoreApplication>

#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpMacVEKInfo.h"
#include "TpQuitSignals.h"
#include "qoLog.h"
#include "qoLogWriter.h"
#include "qoResourceManager.h"
#include "qoVEKClient.h"

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    qoConsoleLogWriter writer;
    qoLog::setLogWriter(&writer);
    qoLog::enable();
    qoLog::enableCategory("RazereViva");
    qoResourceManager::makeMeTheOne();
    if (TpFeatureManager::create(new TpFullFeatureKey()).code() != 0)
        return 2;
    qoVEK::VEKClient::getVEKClient()->initialize(std::make_unique<TpMacVEKInfo>(), nullptr);

    TpQuitSignals quitSignals([&] {
        std::printf("quit path ran\n");
        std::fflush(stdout);
        application.quit();
    });
    if (!quitSignals.isInstalled())
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);

    const int status = application.exec();
    qoVEK::VEKClient::getVEKClient()->finalize();
    delete TpFeatureManager::theOne();
    return status;
}
