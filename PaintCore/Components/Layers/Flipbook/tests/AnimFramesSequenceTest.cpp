// A seeded random sequence of frame edits, moves between frames, strokes,
// undos and redos, driven as the application drives the undo list (a new
// step drops the steps undone before it).  The model's invariants hold after
// every step, and undoing everything gives back the first flipbook.
//
// DEVURO_FLIPBOOK_STEPS sets the length (60 by default) and
// DEVURO_FLIPBOOK_SEED the seed, for longer runs by hand.

#include "FlipbookTestSupport.h"

#include <cstdlib>
#include <random>

namespace {

// An unset or empty variable gives the fallback. Text that does not begin with a number is read as
// 0, and a step count of 0 runs no steps, so the test then compares the first flipbook with
// itself.
unsigned int fromEnvironment(const char* name, unsigned int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? unsigned(std::strtoul(value, nullptr, 10)) : fallback;
}

class FlipbookSequence : public FlipbookTest
{
protected:
    // The model's invariants, and every key frame's stack alive and sharing
    // the flipbook's mask.
    ::testing::AssertionResult sound() const
    {
        // The background's mask is the reference and is compared by address below: a stack with an
        // equal but separate mask layer fails.
        Layer* mask = PaintCore.GetLayerStack(background())->GetSelectionMaskLayer();
        // Starting from 0 makes a key frame numbered 0 fail too. After that a number equal to or
        // below the one before it fails, so 1,5,5 stops at the second 5.
        unsigned int last = 0;
        for (int i = 0; i < model->getKeyFrameCount(); ++i) {
            AnimFrame* frame = model->getKeyFrameAt(i);
            if (frame->getFrameIndex() <= last)
                return ::testing::AssertionFailure() << "key frames not increasing: " << numbers();
            last = frame->getFrameIndex();
            LayerStack* stack = PaintCore.GetLayerStack(frame->getLayerStackHandle());
            if (!stack)
                return ::testing::AssertionFailure() << "key frame " << last << " lost its stack";
            if (stack->GetSelectionMaskLayer() != mask)
                return ::testing::AssertionFailure() << "key frame " << last << " has a mask of its own";
        }
        if (last > AnimFrames::getFrameMaxCount())
            return ::testing::AssertionFailure() << "above the limit: " << numbers();
        // Without key frames last stays 0, and the flipbook must still count at least one frame.
        if (model->getFrameCount() < std::max(last, 1u))
            return ::testing::AssertionFailure() << "count " << model->getFrameCount() << " below " << numbers();
        const int current = PaintCore.GetCurrentLayerStack();
        if (current != background() && current != model->getForegroundLayerStackHandle())
            return ::testing::AssertionFailure() << "stack " << current << " current at frame "
                                                 << model->getCurrentFrameIndex();
        return ::testing::AssertionSuccess();
    }

    // A new step of the user: the undone steps go first, as their commands do.
    void dropRedoBranch()
    {
        // The back is the step undone last, hence the earliest one made: with steps A, B, C made
        // and C, then B undone, B's record goes first and C's after it.
        while (!m_undone.empty()) {
            undo.list().FlushUndoDatabase(m_undone.back(), false);
            m_undone.pop_back();
        }
    }

    // Record ids in the order the steps were made, the next one to undo at the back. An undo moves
    // it to the back of m_undone, where the next redo finds it.
    std::vector<unsigned int> m_done;
    std::vector<unsigned int> m_undone;
};

TEST_F(FlipbookSequence, RandomEditsMovesAndUndos)
{
    const unsigned int seed = fromEnvironment("DEVURO_FLIPBOOK_SEED", 20261219u);
    const unsigned int steps = fromEnvironment("DEVURO_FLIPBOOK_STEPS", 60u);
    // The frame picks below run from 0 to 26, so the edits are also asked for frames 0, 25 and 26,
    // outside the limit of 24.
    AnimFrames::setFrameMaxCount(24);
    model->setSettings(model->getSize(), 8, 24);
    keys({4});
    // Key frame 4 was made without undo, so it belongs to the state that undoing everything must
    // give back.
    const std::string first = fingerprint();
    std::mt19937 random(seed);
    const auto pick = [&](unsigned int low, unsigned int high) {
        return std::uniform_int_distribution<unsigned int>(low, high)(random);
    };

    for (unsigned int step = 0; step < steps; ++step) {
        // 12 and 13 undo and 11 redoes while there is a step to take; otherwise the value goes on
        // to the edits modulo 11, so 11 adds a key frame, 12 adds an empty frame and 13 deletes
        // one.
        const unsigned int what = pick(0, 13);
        const unsigned int frame = pick(0, 26);
        std::string name;
        if (what >= 12 && !m_done.empty()) {
            name = "undo";
            ASSERT_TRUE(undo.list().Undo(m_done.back(), nullptr)) << "step " << step;
            m_undone.push_back(m_done.back());
            m_done.pop_back();
        } else if (what == 11 && !m_undone.empty()) {
            name = "redo";
            ASSERT_TRUE(undo.list().Redo(m_undone.back(), nullptr)) << "step " << step;
            m_done.push_back(m_undone.back());
            m_undone.pop_back();
        } else {
            dropRedoBranch();
            const size_t announced = undo.ids().size();
            switch (what % 11) {
            case 0: name = "add key frame"; model->addKeyFrame(frame, -1, nullptr, true, true); break;
            case 1: name = "add empty frame"; model->addEmptyFrame(frame, 0, true, true); break;
            case 2: name = "delete frame"; model->deleteFrame(frame, true); break;
            case 3: name = "delete all"; if (pick(0, 3) == 0) model->deleteAllKeyFrames(true, true); break;
            case 4: name = "frame count"; model->setFrameCount(frame, true, true); break;
            case 5: name = "duplicate"; model->duplicateFrame(frame, true); break;
            case 6: name = "reorder"; model->reorderKeyFrame(frame, pick(0, 26), pick(0, 1) == 1, true); break;
            case 7:
            case 8:
                name = "go to";
                // Held between 1 and the frame count: with 8 frames, 0 goes to 1 and 26 goes to 8.
                model->gotoFrame(std::max(1u, std::min(frame, model->getFrameCount())), true, true, true, -1, -2,
                                 true, true);
                break;
            case 9: {
                name = "add key frames";
                std::vector<qo::Reference<AnimFrames::FrameImages>> images(pick(1, 3));
                for (auto& image : images)
                    image = new AnimFrames::FrameImages();
                model->addKeyFrames(frame, images, true, false);
                break;
            }
            default:
                name = "stroke";
                if (PaintCore.GetCurrentLayerStack() != -1)
                    stroke(float(pick(0, 60)), float(pick(0, 40)), float(pick(0, 60)), float(pick(0, 40)));
                break;
            }
            // An edit that changed nothing adds no record and must stay out of m_done, or the id
            // of an older step would be entered twice and undone twice.
            const size_t added = undo.ids().size() - announced;
            ASSERT_LE(added, 1u) << name << " at step " << step << " left more than one record";
            if (added)
                m_done.push_back(undo.ids().back());
        }
        ASSERT_TRUE(sound()) << name << " at step " << step << " (seed " << seed << ")";
    }

    // Steps undone and not redone are already out of the model, so only m_done is left to unwind,
    // newest first.
    while (!m_done.empty()) {
        ASSERT_TRUE(undo.list().Undo(m_done.back(), nullptr));
        m_done.pop_back();
        ASSERT_TRUE(sound());
    }
    EXPECT_EQ(fingerprint(), first) << "seed " << seed;
}

} // namespace
