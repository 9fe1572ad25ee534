#pragma once

class TpDevuroToolManager;

// Adds the crop tool to the manager and puts it behind the crop actions'
// link.
void registerWarpCropTools(TpDevuroToolManager& manager);
