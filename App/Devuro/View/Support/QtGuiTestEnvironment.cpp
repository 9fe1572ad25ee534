#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// One application for the test program, living until the process ends as the
// program's own does; the offscreen platform unless the run names another.
class QtGuiTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            sm_application = new QGuiApplication(sm_argc, sm_argv);
    }

private:
    static QGuiApplication* sm_application;
    static int sm_argc;
    static char* sm_argv[2];
};

QGuiApplication* QtGuiTestEnvironment::sm_application = nullptr;
int QtGuiTestEnvironment::sm_argc = 1;
char* QtGuiTestEnvironment::sm_argv[2] = {const_cast<char*>("ViewTests"), nullptr};

::testing::Environment* const sm_environment = ::testing::AddGlobalTestEnvironment(new QtGuiTestEnvironment);

} // namespace
