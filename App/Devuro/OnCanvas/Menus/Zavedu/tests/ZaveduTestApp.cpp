#include <memory>

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// One application for the whole run (the menus' items and the command table's
// texts need one), made before the first test and destroyed after the last.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "zavedutests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

const ::testing::Environment* const sApplication = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace
