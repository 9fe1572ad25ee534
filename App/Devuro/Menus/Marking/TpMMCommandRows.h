#pragma once

#include <vector>

// The commands compiled into the marking-menu command table, grouped under
// the header rows of the tool-ring menu editor, and the stock-brush commands
// with the built-in brushes they select.
struct TpMMCommandRow
{
    unsigned int key;
    unsigned int cmdId;   // what the row's item sends; the key but for a few
    const wchar_t* label; // English, the key of localisation, with its hot key
    const wchar_t* icon;  // empty for a header
};

// Stock commands firstCmd to lastCmd select brushes firstBrush onwards.
struct TpMMStockBrushRun
{
    unsigned int firstCmd;
    unsigned int lastCmd;
    unsigned int firstBrush;
};

const std::vector<TpMMCommandRow>& tpMMBuiltInRows();
const std::vector<TpMMStockBrushRun>& tpMMStockBrushRuns();
