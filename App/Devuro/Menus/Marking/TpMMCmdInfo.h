#pragma once

#include "qoIString.h"

// One command as the tool-ring menu editor lists it: its label and its place
// in the list.
struct TpMMCmdInfo
{
    qoString::IString label;
    int order = 0;
};
