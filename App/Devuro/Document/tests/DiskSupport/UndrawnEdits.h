#pragma once

#include <functional>
#include <vector>

// Edits of a layer stack that leave only damage until the canvas view draws
// its next frame: what a save or an export taken before that frame must
// composite itself.
struct UndrawnEdit
{
    const char* name;
    std::function<void(int stack)> apply;
};

const std::vector<UndrawnEdit>& undrawnEdits();
