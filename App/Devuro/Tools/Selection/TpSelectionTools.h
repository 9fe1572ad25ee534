#pragma once

class TpDevuroToolManager;

// Adds the selection tools to the manager and puts each behind the
// selection actions' link under its id.
void registerSelectionTools(TpDevuroToolManager& manager);
