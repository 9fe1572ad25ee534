#pragma once

class TpDevuroToolManager;

// Adds the guide tools (the ruler, the ellipse and the French curve) to the
// tool manager.
void registerGuideTools(TpDevuroToolManager& manager);
