#pragma once

class TpDevuroToolManager;

// Adds the guide tools (the ruler and the ellipse) to the tool manager.
void registerGuideTools(TpDevuroToolManager& manager);
