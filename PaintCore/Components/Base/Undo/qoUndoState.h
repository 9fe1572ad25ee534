#ifndef QOUNDOSTATE_H
#define QOUNDOSTATE_H

#include <cstdint>

// The flag word shared by commands and groups: whether the record is still
// usable and which way it was applied last.

namespace qoUndo {

class State {
public:
    enum : std::uint32_t {
        kHasBeenDone = 1,    // set with done; an undo leaves it
        kHasBeenUndone = 2,  // set with undone; a do leaves it
        kDone = 4,
        kUndone = 8,
        kValid = 16,
    };

    std::uint32_t getState() const { return m_state; }
    bool isValid() const { return (m_state & kValid) != 0; }
    bool isDone() const { return (m_state & kDone) != 0; }
    bool isUndone() const { return (m_state & kUndone) != 0; }
    bool hasBeenDone() const { return (m_state & kHasBeenDone) != 0; }
    bool hasBeenUndone() const { return (m_state & kHasBeenUndone) != 0; }

    void markDone() { m_state = (m_state & ~(kHasBeenDone | kDone | kUndone)) | kHasBeenDone | kDone; }
    void markUndone()
    {
        m_state = (m_state & ~(kHasBeenUndone | kDone | kUndone)) | kHasBeenUndone | kUndone;
    }
    void invalidate() { m_state &= ~std::uint32_t(kValid); }

protected:
    State() = default;
    ~State() = default;

private:
    std::uint32_t m_state = kValid;
};

} // namespace qoUndo

#endif
