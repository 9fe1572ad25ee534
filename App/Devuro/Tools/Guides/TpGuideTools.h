#pragma once

class TpDevuroToolManager;

// Adds the guide tools (the ruler) to the tool manager.
void registerGuideTools(TpDevuroToolManager& manager);
