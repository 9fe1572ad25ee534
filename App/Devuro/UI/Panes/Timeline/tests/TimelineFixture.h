#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DocumentsOnDisk.h"
#include "ITimelinePanel.h"
#include "ITimelinePanelDelegate.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpDocumentManager.h"
#include "TpServiceRegistry.h"
#include "TpTimelinePanelController.h"
#include "ToolsPort.h"
#include "ViewerParms.h"

// A pane that writes down what the controller asks of it and, as the pane
// does, reads the frame count again when its count box reloads.
class RecordingPanel : public ITimelinePanel
{
public:
    void setDelegate(ITimelinePanelDelegate* delegate) override { m_delegate = delegate; }
    void reloadContent(int flags) override
    {
        calls.push_back("reload " + std::to_string(flags));
        if ((flags & kFrameCountBox) && m_delegate)
            shownCount = m_delegate->getNumberOfFrames();
    }
    void syncFrameContent(unsigned int frame) override { calls.push_back("content " + std::to_string(frame)); }
    void syncFrameSelection() override { calls.push_back("selection"); }
    void setPlaybackMode(bool playing) override { calls.push_back(playing ? "playing" : "stopped"); }
    unsigned int getFrameNumber() const override { return shownCount; }
    void setDefaultWidth(int width) override { calls.push_back("width " + std::to_string(width)); }
    void clearContent() override { calls.push_back("clear"); }
    void refresh() override { calls.push_back("refresh"); }
    bool isRealized() const override { return realized; }

    // The reloads, in order.
    std::vector<std::string> reloads() const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.rfind("reload ", 0) == 0)
                found.push_back(call);
        return found;
    }

    std::vector<std::string> calls;
    unsigned int shownCount = 0;
    bool realized = false;

private:
    ITimelinePanelDelegate* m_delegate = nullptr;
};

// The tools' side of a frame change: how often open editing was baked down.
class CountingTools : public ToolsPort
{
public:
    void exitProblemModes(bool commit) override { exits += commit ? 1 : 0; }
    int exits = 0;
};

// A world of documents on disk with the tools counted, and the timeline's
// controller over a recording pane on a canvas of a chosen width, or over
// the pane that makePane makes once the documents' world stands.
struct TimelineWorld
{
    explicit TimelineWorld(int canvasWidth = 1280, const std::function<ITimelinePanel*()>& makePane = {})
        : width(canvasWidth), tools(TpServiceRegistry::theOne().install<ToolsPort>(std::make_unique<CountingTools>())),
          controller(makePane ? makePane() : &panel, [this] { return width; })
    {
    }
    ~TimelineWorld() { TpServiceRegistry::theOne().remove<ToolsPort>(); }

    // A new flipbook, attached as the canvas view attaches one; the
    // controller binds it when the canvas shows it.
    TpAnimDocument& newFlipbook(unsigned int count, int fps = 12, int size = 16)
    {
        world.closeDocument();
        TpAnimDocument::enableAutoKeyframe(true);
        TpAnimDocument& flipbook = *TpDocumentManager::theOne()->createNewAnimDocument();
        flipbook.initialize(size, size, fps, count);
        ViewerParms parms;
        parms.m_canvasImage = new ilVQMemoryImg(ilSize(size, size, 1, 4), ilUChar, ilInterleaved);
        parms.m_viewWidth = size;
        parms.m_viewHeight = size;
        const int stack = PaintCore.AddLayerStack(parms);
        PaintCore.SetDisplayUpdate(stack, true, true);
        bool opened = true;
        flipbook.populateLayerStack(stack, opened);
        return flipbook;
    }

    int width;
    DocumentsOnDisk world;
    CountingTools& tools;
    RecordingPanel panel;
    TpTimelinePanelController controller;
};
