#include <QApplication>
#include <gtest/gtest.h>

namespace {

// One widget application for a test program whose code under test opens
// windows of its own (tool tips, dialogs); it lives until the process ends,
// on the offscreen platform unless the run names another.
class QtWidgetsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            sm_application = new QApplication(sm_argc, sm_argv);
    }

private:
    static QApplication* sm_application;
    static int sm_argc;
    static char* sm_argv[2];
};

QApplication* QtWidgetsTestEnvironment::sm_application = nullptr;
int QtWidgetsTestEnvironment::sm_argc = 1;
char* QtWidgetsTestEnvironment::sm_argv[2] = {const_cast<char*>("ViewWidgetTests"), nullptr};

::testing::Environment* const sm_environment = ::testing::AddGlobalTestEnvironment(new QtWidgetsTestEnvironment);

} // namespace
