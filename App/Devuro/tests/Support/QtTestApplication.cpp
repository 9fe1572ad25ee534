#include <QApplication>
#include <gtest/gtest.h>

// The widget tests run inside one QApplication, on the offscreen platform
// unless the environment names another.  It lives until the process ends: the
// offscreen platform does not free its screens when an application goes.

namespace {

class QtApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            new QApplication(s_argc, s_argv);
    }

private:
    static int s_argc;
    static char* s_argv[2];
};

int QtApplicationEnvironment::s_argc = 1;
char* QtApplicationEnvironment::s_argv[2] = {const_cast<char*>("QtTests"), nullptr};
::testing::Environment* const s_environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
