#pragma once

// The engine state a document fills its layer stack under: undo suspended,
// the blur and sharpen brushes off; put back as it was when the scope ends.
class TpPopulateScope
{
public:
    TpPopulateScope();
    ~TpPopulateScope();
    TpPopulateScope(const TpPopulateScope&) = delete;
    TpPopulateScope& operator=(const TpPopulateScope&) = delete;

private:
    bool m_undoSuspended;
    bool m_blur;
    bool m_sharpen;
};
