#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AnimFrames.h"
#include "AnimUndoOper.h"
#include "BrushParameters.h"
#include "DrawStampParams.h"
#include "FakeHost.h"
#include "FakeUndoCallback.h"
#include "LayerStack.h"
#include "LayerTestSupport.h"
#include "PaintManager.h"
#include "PaintUndoList.h"
#include "StackFingerprint.h"
#include "StrokeParameters.h"
#include "qoRTBFunction.h"

// What a flipbook's signals carried, as text: "content 5: 3,4" and the like.
class FlipbookSignalLog
{
public:
    explicit FlipbookSignalLog(AnimFrames& frames)
    {
        frames.m_frameContentChanged.addCallback(
            new qoRTB::Function2ArgsMember<unsigned int, qo::vector<unsigned int>, FlipbookSignalLog>(
                this, &FlipbookSignalLog::content),
            m_client);
        frames.m_activeFrameChanged.addCallback(
            new qoRTB::FunctionArgMember<unsigned int, FlipbookSignalLog>(this, &FlipbookSignalLog::active),
            m_client);
        frames.m_currentLayerChanged.addCallback(
            new qoRTB::Function2ArgsMember<int, int, FlipbookSignalLog>(this, &FlipbookSignalLog::layer), m_client);
        frames.m_updateImageChanged.addCallback(
            new qoRTB::FunctionArgMember<bool, FlipbookSignalLog>(this, &FlipbookSignalLog::update), m_client);
        frames.m_stopPlaying.addCallback(
            new qoRTB::FunctionArgMember<bool, FlipbookSignalLog>(this, &FlipbookSignalLog::stop), m_client);
    }

    std::vector<std::string> entries;
    // The entries that begin with prefix.
    std::vector<std::string> of(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& entry : entries) {
            if (entry.compare(0, prefix.size(), prefix) == 0)
                found.push_back(entry);
        }
        return found;
    }
    void clear() { entries.clear(); }

private:
    void content(unsigned int current, qo::vector<unsigned int> frames)
    {
        std::string text = "content " + std::to_string(current) + ":";
        for (int i = 0; i < frames.size(); ++i)
            text += (i ? "," : " ") + std::to_string(frames[i]);
        entries.push_back(text);
    }
    void active(unsigned int frame) { entries.push_back("active " + std::to_string(frame)); }
    void layer(int stack, int index) { entries.push_back("layer " + std::to_string(stack) + " " + std::to_string(index)); }
    void update(bool) { entries.push_back("update"); }
    void stop(bool) { entries.push_back("stop"); }

    qoRTB::SignalClient m_client;
};

// A hard red brush of one radius.
inline BrushParameters roundBrush(float radius)
{
    BrushParameters b;
    b.color = PaintColor(1, 0, 0, 1);
    b.profile.type = BrushProfile::eCustom;
    b.hardness = 1;
    b.minRadius = b.maxRadius = radius;
    b.minOpacity = b.maxOpacity = 1;
    return b;
}

// A new flipbook on a small canvas: the owned background stack and key frame
// 1, in PaintCore with the fake host and the test's undo list.  The paint
// manager is put back as at start-up afterwards.
class FlipbookTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        PaintCore.InitPaintManager();
        AnimFrames::setFrameMaxCount(1000);
        PaintCore.SetBrushParameters(roundBrush(3), true);
        StrokeParameters stroke;
        stroke.interpolationType = StrokeParameters::eInterpolateStraight;
        PaintCore.SetStrokeParameters(stroke);
        model.reset(new AnimFrames());
        model->setSettings(ilSize(kWidth, kHeight, 1, 4), 12, 24);
        ASSERT_TRUE(model->initialize(FakeHost::viewerParms(kWidth, kHeight), -1, text("Background"),
                                      text("Layer 1"), nullptr, true));
        host.clearLog();
    }

    void TearDown() override
    {
        undo.list().FlushUndoDatabase();
        model.reset();
        PaintCore.ResetForTests();
    }

    // Key frames at the numbers given, in order, after the first one at 1
    // (each made with its own stack, without undo).
    void keys(std::initializer_list<unsigned int> numbers)
    {
        for (unsigned int n : numbers)
            ASSERT_TRUE(model->addKeyFrame(n, -1, nullptr, false, false)) << "key " << n;
    }

    // The key frames' numbers, "1,5,9".
    std::string numbers() const
    {
        std::string text;
        for (int i = 0; i < model->getKeyFrameCount(); ++i)
            text += (i ? "," : "") + std::to_string(model->getKeyFrameAt(i)->getFrameIndex());
        return text;
    }

    AnimFrame* key(unsigned int number) const
    {
        for (int i = 0; i < model->getKeyFrameCount(); ++i) {
            if (model->getKeyFrameAt(i)->getFrameIndex() == number)
                return model->getKeyFrameAt(i);
        }
        return nullptr;
    }
    int stackOf(unsigned int number) const { return key(number) ? key(number)->getLayerStackHandle() : -1; }
    int background() const { return model->getBackgroundLayerStackHandle(); }

    // A box of colour straight into a layer of a stack, as an edit the
    // stack is told of.
    void paint(int stack, int layer, const ilTile& box, std::uint32_t colour)
    {
        LayerStack* layers = PaintCore.GetLayerStack(stack);
        ASSERT_NE(layers, nullptr);
        Layer* target = layers->GetLayerFromIndex(layer, true);
        ASSERT_NE(target, nullptr);
        fillBox(target->GetImage(), box, colour);
        layers->NotifyLayerImageChanged(target, true);
        layers->DamageRegion(box);
    }

    // One pen stroke across the current layer of the current stack.
    void stroke(float x0, float y0, float x1, float y1)
    {
        PaintCore.BeginBrushStroke();
        for (int i = 0; i <= 8; ++i) {
            float x = x0 + (x1 - x0) * float(i) / 8, y = y0 + (y1 - y0) * float(i) / 8;
            PaintCore.CurrentLayerToScreenCoords(x, y, -2, -2);
            PaintCore.AddStrokePoint(npc::DrawStampParams{x, y, 3, 1, 1, 0, 1, 1}, false, false);
        }
        PaintCore.EndBrushStroke();
    }

    // The flipbook as text: the key frames' numbers, ids and stacks, the
    // current frame and count, every frame stack's fingerprint, and the
    // selection mask each stack has (shared or not) with its pixels.
    std::string fingerprint() const
    {
        std::ostringstream out;
        out << "current " << model->getCurrentFrameIndex() << " count " << model->getFrameCount() << "\n";
        LayerStack* backgroundStack = PaintCore.GetLayerStack(background());
        Layer* mask = backgroundStack ? backgroundStack->GetSelectionMaskLayer() : nullptr;
        out << "mask " << (mask ? imageHash(mask->GetImage()) : std::string("none")) << "\n";
        const auto stackText = [&](int slot) {
            LayerStack* stack = PaintCore.GetLayerStack(slot);
            if (!stack)
                return std::string("no stack\n");
            return std::string(stack->GetSelectionMaskLayer() == mask ? "shared mask\n" : "OWN MASK\n") +
                   fingerprintOf(*stack).text;
        };
        out << "background\n" << stackText(background());
        for (int i = 0; i < model->getKeyFrameCount(); ++i) {
            AnimFrame* frame = model->getKeyFrameAt(i);
            out << "key " << frame->getFrameIndex() << " id " << frame->getFrameId() << " stack "
                << frame->getLayerStackHandle() << "\n"
                << stackText(frame->getLayerStackHandle());
        }
        return out.str();
    }

    int records() { return undo.list().GetRecordCount(); }
    AnimUndoOper* lastRecord()
    {
        const int count = records();
        return count ? dynamic_cast<AnimUndoOper*>(undo.list().GetRecord(count - 1)) : nullptr;
    }
    bool undoLast() { return undo.list().Undo(undo.lastID(), nullptr); }

    FakeHost host;
    FakeUndoCallback undo;
    std::unique_ptr<AnimFrames> model;
};
