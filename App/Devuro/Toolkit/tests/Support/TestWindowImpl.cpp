/*
 * Writes each toolkit call to the factory's log and then runs the factory's hook, through which a
 * test can act in the middle of a call. Queries about screens are answered from the factory's
 * fixed rectangles or its override, and drawing gets a cached image sized to the window. The
 * window pointer is cleared when the window is destroyed, so code that uses it checks for null.
 */
#include "TestWindowImpl.h"

#include <sstream>

#include "TestFactory.h"
#include "qoUIImageUtil.h"
#include "qoUIRound.h"
#include "qoUIWindow.h"

namespace {

std::string text(const qoUI::Rectangle& r)
{
    std::ostringstream out;
    out << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height();
    return out.str();
}

} // namespace

TestWindowImpl::TestWindowImpl(TestFactory& factory, qoUI::Window* window) : m_factory(factory), m_window(window)
{
    // The factory owns this object and may keep it longer than the window, hence the callback that
    // drops the pointer.
    if (m_window)
        m_window->sigDestroyed.addCallback(
            new qoRTB::FunctionArgMember<qoUI::Entity*, TestWindowImpl>(this, &TestWindowImpl::windowDestroyed),
            signalClient());
}

TestWindowImpl::~TestWindowImpl() = default;

void TestWindowImpl::record(const std::string& call) const
{
    // Logged before the hook runs, so the hook finds its own call already in the log, and calls it
    // causes come after.
    m_factory.calls().push_back(call);
    m_factory.duringCall(*this, call);
}

void TestWindowImpl::windowDestroyed(qoUI::Entity*)
{
    m_window = nullptr;
}

void TestWindowImpl::realizeImpl()
{
    record("realizeImpl");
}

void TestWindowImpl::raiseImpl()
{
    record("raiseImpl");
}

int TestWindowImpl::raiseModalImpl()
{
    // No event loop runs here. The code is reset first, then the hook inside record() may end the
    // session: if it leads to stopModalImpl(3), this returns 3, and if nothing stops it, -1.
    m_stopCode = -1;
    record("raiseModalImpl");
    return m_stopCode;
}

void TestWindowImpl::stopModalImpl(int code)
{
    m_stopCode = code;
    record("stopModalImpl " + std::to_string(code));
}

void TestWindowImpl::abortModalImpl()
{
    // Gives raiseModalImpl() the same -1 as a session that nobody stopped.
    m_stopCode = -1;
    record("abortModalImpl");
}

void TestWindowImpl::hideImpl()
{
    record("hideImpl");
}

void TestWindowImpl::closeImpl()
{
    record("closeImpl");
}

void TestWindowImpl::minimizeImpl(bool minimize)
{
    record(std::string("minimizeImpl ") + (minimize ? "1" : "0"));
}

void TestWindowImpl::setFrameImpl(const qoUI::Rectangle& frame)
{
    record("setFrameImpl " + text(frame));
}

void TestWindowImpl::refreshImpl()
{
    record("refreshImpl");
}

void TestWindowImpl::refreshTipImpl()
{
    record("refreshTipImpl");
}

void TestWindowImpl::setUpdateNeedImpl(bool background, const qoUI::Rectangle& rect)
{
    record(std::string("setUpdateNeedImpl ") + (background ? "1 " : "0 ") + text(rect));
}

void TestWindowImpl::toScreenAtLeftUpper(qoLinear::Point2& point)
{
    record("toScreenAtLeftUpper");
    const qoUI::Rectangle& primary = TestFactory::kPrimaryScreen;
    // Flips y about the primary screen, whichever screen the point is on: 300 becomes 700 at a
    // height of 1000. X stays as it is.
    point.y = primary.y() + primary.height() - point.y;
}

void TestWindowImpl::getWorkScreenFrame(qoUI::Rectangle& frame) const
{
    record("getWorkScreenFrame");
    // The override counts only when both its sides are positive.
    if (m_factory.workFrame().width() > 0 && m_factory.workFrame().height() > 0) {
        frame = m_factory.workFrame();
        return;
    }
    const qoUI::Rectangle own = m_window ? m_window->getFrame() : qoUI::Rectangle();
    // The centre decides, not the corner: a frame at 1500, 300 of 400 by 200 has its centre at
    // 1700, 400 and so belongs to the second screen. A centre on neither screen gets the primary
    // work frame.
    const qoLinear::Point2 centre(own.x() + own.width() / 2, own.y() + own.height() / 2);
    frame = TestFactory::kSecondScreen.contains(centre) ? TestFactory::kSecondWorkFrame
                                                         : TestFactory::kPrimaryWorkFrame;
}

void TestWindowImpl::getWorkScreenSize(int& width, int& height) const
{
    record("getWorkScreenSize");
    width = int(TestFactory::kPrimaryWorkFrame.width());
    height = int(TestFactory::kPrimaryWorkFrame.height());
}

void TestWindowImpl::getAllScreenFrame(qo::vector<qoUI::Rectangle>& frames) const
{
    record("getAllScreenFrame");
    // Appends without clearing, so frames already in the caller's vector stay in front.
    frames.append(TestFactory::kPrimaryScreen);
    frames.append(TestFactory::kSecondScreen);
}

void TestWindowImpl::displayImpl()
{
    record("displayImpl");
}

void TestWindowImpl::setMaxWindowSize(int width, int height)
{
    record("setMaxWindowSize " + std::to_string(width) + ' ' + std::to_string(height));
}

void TestWindowImpl::setMinWindowSize(int width, int height)
{
    record("setMinWindowSize " + std::to_string(width) + ' ' + std::to_string(height));
}

void TestWindowImpl::setResizeable(bool resizeable)
{
    record(std::string("setResizeable ") + (resizeable ? "1" : "0"));
}

qoUI::Image* TestWindowImpl::getDrawImageImpl()
{
    record("getDrawImageImpl");
    if (!m_window)
        return nullptr;
    const qoUI::Rectangle frame = m_window->getFrame();
    const float scale = m_window->scaleFactor();
    const int w = qoUI::round(frame.width() * scale), h = qoUI::round(frame.height() * scale);
    // The image is kept while pixel size and scale both match. Scale is compared too, since 100
    // wide at 2 and 200 wide at 1 both give 200 pixels.
    if (!m_image || m_image->width() != w || m_image->height() != h || m_image->scaleFactor() != scale) {
        m_image = qoUIImageUtil::create(w, h);
        // If creation fails the result is null, and the next call tries again.
        if (m_image)
            m_image->setScaleFactor(scale);
    }
    return m_image.get();
}
