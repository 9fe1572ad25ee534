#pragma once

// The layer pane's controller on a real canvas for the tests: a pane of a
// settable selection, alerts answered by a script, and a stack of named
// layers with a running recording.

#include <optional>
#include <string>
#include <vector>

#include "PaintManager.h"
#include "TpLayerPaneActions.h"
#include "TpLayerPaneController.h"
#include "TpLayerPaneLink.h"
#include "TpLayerPaneView.h"
#include "UndoCanvas.h"
#include "qoActionList.h"
#include "qoAlertMessage.h"
#include "qoPlaybackManager.h"
#include "qoUndoManager.h"

namespace LayerPaneTest {

using Controller = TpLayerPaneController;

inline std::string text(const qoString::IString& s) { return s.asUTF8(); }
inline qoString::IString wide(const char* s) { return qoString::IString(s, qoString::UTF8); }
inline qo::vector<int> indices(const std::vector<int>& layers)
{
    qo::vector<int> out;
    for (int layer : layers)
        out.push_back(layer);
    return out;
}

// The pane: the selection it is given (none: the current layer), and the
// refreshes asked of it.
class FakePane : public TpLayerPaneView
{
public:
    bool isVisible() const override { return true; }
    qo::vector<int> getMultiSelectedLayer() override
    {
        if (selection)
            return *selection;
        const int current = PaintCore.GetCurrentLayer(-2);
        return {current};
    }
    bool isMultiLayerSelected() override { return getMultiSelectedLayer().size() > 1; }
    bool onSelectMultiLayer(int) override { return true; }
    bool onToggleSelected(int, int) override { return true; }
    void updateAllLayout(bool) override { ++layouts; }
    void refreshLayersLayout() override {}
    void updateActiveLayer() override {}
    void updateSelectedLayer() override {}
    void updateThumbnail() override { ++thumbnails; }
    void updateBackgroundLayer() override {}
    void updateForeGroundLayerNum() override {}
    void refresh() override {}
    bool getLayerPosition(int, int& x, int& y) override
    {
        x = rowX;
        y = rowY;
        return true;
    }
    void clearLayerItems() override {}
    float scaleFactor() const override { return scale; }
    void updateButtonTooltip(unsigned command) override { tooltips.push_back(command); }
    void onModeChangedUpdateUI(bool) override { modes.push_back("changed"); }
    void disableOperationInAnimMode(bool animation) override { modes.push_back(animation ? "flipbook" : "canvas"); }

    std::optional<qo::vector<int>> selection;
    int layouts = 0;
    int thumbnails = 0;
    int rowX = 40, rowY = 300;
    float scale = 1.0f;
    std::vector<unsigned> tooltips;
    std::vector<std::string> modes;
};

// Answers each alert with OK or Cancel and keeps what it showed.
class ScriptedAlerts : public qoAlertMessage::Presenter
{
public:
    ScriptedAlerts() { m_before = qoAlertMessage::setPresenter(this); }
    ~ScriptedAlerts() override { qoAlertMessage::setPresenter(m_before); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        shown.push_back(alert);
        return ok ? 0 : 1; // OK comes first, then Cancel
    }
    bool ok = true;
    std::vector<qoAlertMessage::Alert> shown;

private:
    qoAlertMessage::Presenter* m_before = nullptr;
};

// A canvas of `layers` plain layers named "A", "B", … bottom up, the
// controller over the fake pane and behind the panes' link, and a running
// recording of what the requests record.
struct Controlled
{
    explicit Controlled(int layers = 3)
    {
        for (int i = 1; i < layers; ++i)
            PaintCore.AddLayer(nullptr, nullptr, false, false, false, canvas.stack(), false, 0, 0, -2, true, false,
                               false, nullptr, true);
        for (int i = 1; i <= layers; ++i)
            PaintCore.SetLayerName(qoString::IString(std::wstring(1, wchar_t(L'A' + i - 1)).c_str()), i,
                                   canvas.stack());
        canvas.manager().clearAllGroups();
        TpPanesLink::install(&link);
        controller.setLayerPane(&pane);
        while (controller.updateBlockCount() > 0)
            controller.setUpdatesBlocked(false, false);
        controller.resetLayerCounter();
        controller.needClearMultiSelectedStatus(false);
        qoPlaybackManager::instance()->startRecording();
    }
    ~Controlled()
    {
        qoPlaybackManager::instance()->stopRecording();
        qoPlaybackManager::instance()->startRecording();
        qoPlaybackManager::instance()->stopRecording();
        controller.setLayerPane(nullptr);
        TpPanesLink::install(&canvas.neighbours);
    }
    int stack() const { return canvas.stack(); }
    qoActionList& recorded() const { return qoPlaybackManager::instance()->getActions(); }
    // The last recorded layers-editor operation, null when the last action
    // is another or there is none.
    TpLayersEditorOperationAction* lastOperation() const
    {
        qoActionList& list = recorded();
        return list.numItems() ? dynamic_cast<TpLayersEditorOperationAction*>(list.at(list.numItems() - 1)) : nullptr;
    }
    // The names bottom up, each with its depth as leading dots.
    std::string names() const
    {
        std::string out;
        for (int i = 1; i <= PaintCore.GetLayerCount(stack(), true); ++i) {
            out += std::string(size_t(PaintCore.GetLayerDepth(i, stack(), true)), '.');
            out += PaintCore.GetLayerName(i, stack()).asUTF8();
            out += ' ';
        }
        return out.empty() ? out : out.substr(0, out.size() - 1);
    }
    int indexOf(const char* name) const
    {
        for (int i = 1; i <= PaintCore.GetLayerCount(stack(), true); ++i)
            if (std::string(PaintCore.GetLayerName(i, stack()).asUTF8()) == name)
                return i;
        return -1;
    }
    // Groups the layers of those names into one named so.
    void group(std::vector<const char*> members, const char* name)
    {
        qo::vector<int> layers;
        for (const char* member : members)
            layers.push_back(indexOf(member));
        void* made = PaintCore.GroupLayers(layers, stack(), false);
        PaintCore.SetLayerName(wide(name), made, stack());
        canvas.manager().clearAllGroups();
    }
    void select(std::vector<const char*> members)
    {
        qo::vector<int> layers;
        for (const char* member : members)
            layers.push_back(indexOf(member));
        pane.selection = layers;
    }
    void makeCurrent(const char* name) { PaintCore.SetCurrentLayer(indexOf(name), stack(), false, false, true); }

    UndoCanvas canvas;
    TpLayerPaneLink link;
    FakePane pane;
    Controller& controller = *Controller::instance();
};

} // namespace LayerPaneTest
