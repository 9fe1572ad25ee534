#pragma once

class TpDevuroToolManager;

// Adds the fill tool (28) to the manager.
void registerFillTools(TpDevuroToolManager& manager);
