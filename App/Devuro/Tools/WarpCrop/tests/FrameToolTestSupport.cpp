/*
 * Drives the frame tools' tests without a window or an event loop: it starts one Qt application,
 * records what a tool puts in the options bar and fires the tool's deferred end by hand.
 */
#include "FrameToolTestSupport.h"

#include <QGuiApplication>

#include "TpFrameTool.h"
#include "UndoCanvas.h"
#include "qoTimer.h"

QGuiApplication& frameToolTestApplication()
{
    // Static because Qt keeps referring to argc and argv for as long as the application lives.
    static int argc = 1;
    static char name[] = "WarpCropTests";
    static char* argv[] = {name, nullptr};
    // Must come before the constructor, which is where Qt picks its platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

void RecordingBar::Box::setMaxMinValue(int max, int min) { range = std::to_string(min) + ".." + std::to_string(max); }

void RecordingBar::Box::setSuffix(const qoString::IString& text) { suffix = std::string(text.asUTF8()); }

RecordingBar::RecordingBar() { install(this); }

RecordingBar::~RecordingBar() { install(nullptr); }

void RecordingBar::reset()
{
    // Cleared before onReset, so that items the delegate adds there are kept. Box pointers handed
    // out earlier are invalid from here on.
    items.clear();
    boxes.clear();
    if (delegate)
        delegate->onReset();
}

void RecordingBar::addToggleButton(unsigned id, const qoString::IString&, const qoString::IString&, bool on, int,
                                   const qoString::IString&)
{
    add(id);
    pressed[id] = on;
}

void RecordingBar::addToggleButton(unsigned id, const qoString::IString&, const qoString::IString&,
                                   const qoString::IString&, bool on)
{
    add(id);
    pressed[id] = on;
}

TpToolOptionNumberEditbox* RecordingBar::addNumberEditbox(unsigned id, const qoString::IString&,
                                                          const qoString::IString&, const qoString::IString&, int, int)
{
    add(id);
    boxes[id] = std::make_unique<Box>();
    return boxes[id].get();
}

void RecordingBar::updateToggleButtonGroupState(unsigned id)
{
    // Only one of the pair stays pressed: id 1 leaves 0 false and 1 true.
    pressed[0] = pressed[1] = false;
    pressed[id] = true;
}

std::vector<std::string> groupNames(const UndoCanvas& canvas)
{
    std::vector<std::string> out;
    // Cuts the count off, so "Crop:2" gives "Crop".
    for (const std::string& group : canvas.groups())
        out.push_back(group.substr(0, group.find(':')));
    return out;
}

bool runTermination(TpFrameTool& tool)
{
    if (!tool.terminationTimer())
        return false;
    // Calls the timer's callback at once instead of waiting for it.
    qoTimer::handleTimerCallback(tool.terminationTimer()->id());
    return true;
}
