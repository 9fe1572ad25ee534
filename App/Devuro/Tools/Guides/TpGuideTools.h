#pragma once

class TpDevuroToolManager;

// Adds the guide tools (the ruler, the ellipse and the French curve), the
// shape tools with their entry, and steady stroke to the tool manager.
void registerGuideTools(TpDevuroToolManager& manager);
