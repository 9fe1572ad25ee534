#pragma once

class TpDevuroToolManager;

// Adds the warp and crop tools to the manager and puts each behind its
// actions' link.
void registerWarpCropTools(TpDevuroToolManager& manager);
