#pragma once

class TpServiceRegistry;

// Installs for the rest of the process the shell's way to brush management
// (the brush manager's loading, storing, library files and marking-menu
// commands, and the import of brush-set files opened on the window), lets
// the brush manager reach the marking menus' command table and installs the
// brush editor behind the brush resize tool.  The program calls it at
// start-up.
void registerBrushesAdapters(TpServiceRegistry& registry);
