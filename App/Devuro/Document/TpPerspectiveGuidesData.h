#pragma once

// Stand-in: the document's record of the perspective guides (their mode and
// vanishing points), which the document holds by value.  The guide tools'
// issue gives it its fields and its text form for saving; until then it
// holds nothing.
struct TpPerspectiveGuidesData
{
};
