#pragma once

class TpDevuroToolManager;

// Adds the guide tools (the ruler, the ellipse, the French curve and the
// perspective guides), the
// shape tools with their entry, steady stroke and the symmetry tool to the
// tool manager, and puts the symmetry tool behind the recorded symmetry
// action's link.
void registerGuideTools(TpDevuroToolManager& manager);
