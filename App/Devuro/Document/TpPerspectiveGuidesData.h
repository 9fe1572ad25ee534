#pragma once

// Stand-in: the document's record of the perspective guides (their mode and
// vanishing points), which the document holds by value.  It gets its fields
// and its text form for saving with the perspective guide tool; until then
// it holds nothing.
struct TpPerspectiveGuidesData
{
};
