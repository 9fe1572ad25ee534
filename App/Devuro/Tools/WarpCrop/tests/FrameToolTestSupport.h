#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TpToolOptionsPanelController.h"

class QGuiApplication;
class TpFrameTool;
class UndoCanvas;

// The Qt application of these tests, offscreen unless a platform is set,
// kept until the process ends as the program keeps its own.
QGuiApplication& frameToolTestApplication();

// The options bar as the tools fill it: the items in order, the toggles'
// state, the number boxes' values and the items' enabled state.
class RecordingBar : public TpToolOptionsPanelController
{
public:
    class Box : public TpToolOptionNumberEditbox
    {
    public:
        void setMaxMinValue(int max, int min) override;
        void setValue(int v, bool) override { value = v; }
        void setSuffix(const qoString::IString& text) override;
        std::string range, suffix;
        int value = 0;
    };

    RecordingBar();
    ~RecordingBar() override;
    void reset() override;
    void setDelegate(IToolOptionsPanelDelegate* d) override { delegate = d; }
    IToolOptionsPanelDelegate* getDelegate() const override { return delegate; }
    void addSeperator() override { items += "- "; }
    void addButton(unsigned id, const qoString::IString&, const qoString::IString&) override { add(id); }
    void addToggleButton(unsigned id, const qoString::IString&, const qoString::IString&, bool on, int,
                         const qoString::IString&) override;
    void addToggleButton(unsigned id, const qoString::IString&, const qoString::IString&, const qoString::IString&,
                         bool on) override;
    TpToolOptionNumberEditbox* addNumberEditbox(unsigned id, const qoString::IString&, const qoString::IString&,
                                                const qoString::IString&, int, int) override;
    // The grouped toggles are 0 and 1.
    void updateToggleButtonGroupState(unsigned id) override;
    void setItemEnabled(unsigned id, bool on) override { enabled[id] = on; }

    // Both of the tool's Cancel and Ok are enabled.
    bool enabledBoth(unsigned cancel, unsigned ok) { return enabled[cancel] && enabled[ok]; }

    std::string items;
    std::map<unsigned, std::unique_ptr<Box>> boxes;
    std::map<unsigned, bool> enabled, pressed;
    IToolOptionsPanelDelegate* delegate = nullptr;

private:
    void add(unsigned id) { items += std::to_string(id) + " "; }
};

// The history's group names, oldest first.
std::vector<std::string> groupNames(const UndoCanvas& canvas);
// The tool's deferred end, as the event loop runs it; false without one.
bool runTermination(TpFrameTool& tool);
