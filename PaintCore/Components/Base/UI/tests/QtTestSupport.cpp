/*
 * Sets up the QApplication before the first test runs and lets tests run the event loop and
 * collect opened file URLs. The environment registers itself during static initialisation, so no
 * test has to call it.
 */
#include "QtTestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The application lives until the process ends, as the program's own does:
// the offscreen platform does not free its screens when an application is
// destroyed.
class QtApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Must come before the QApplication is made, which picks its platform then.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            sm_application = new QApplication(m_argc, m_argv);
    }

private:
    static QApplication* sm_application;
    // QApplication keeps references to both.
    static int m_argc;
    static char* m_argv[2];
};

QApplication* QtApplicationEnvironment::sm_application = nullptr;
int QtApplicationEnvironment::m_argc = 1;
char* QtApplicationEnvironment::m_argv[2] = {const_cast<char*>("BaseUITests"), nullptr};

::testing::Environment* const sm_environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    // Polling each millisecond makes the loop notice a condition that changes without an event,
    // and the time limit.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() >= timeoutMilliseconds)
            loop.quit();
    });
    poll.start(1);
    // A condition that already holds skips the loop. done() is called repeatedly, so it must bear
    // that.
    if (!done())
        loop.exec();
    return done();
}

UrlRecorder::UrlRecorder()
{
    // Qt calls the slot by this name, so renaming open means changing the text too.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

UrlRecorder::~UrlRecorder()
{
    // Qt keeps a pointer to the handler, which must not outlive this object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void UrlRecorder::open(const QUrl& url)
{
    urls.push_back(url);
}
