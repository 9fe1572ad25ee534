#pragma once

// Stand-in: a classic selection tool's saved selection (its outline, bounding
// region, tool state and lift mode), which only that tool reads; the undo
// step of a selection change only keeps one from before and one from after
// and hands them back.  Until the classic selection tools exist it is an
// empty base from which a tool derives its own record.  The selection tools'
// issue gives this type its fields and removes the base.
class TpSelectState
{
public:
    virtual ~TpSelectState() = default;
};
