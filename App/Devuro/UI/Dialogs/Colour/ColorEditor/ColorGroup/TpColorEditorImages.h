#pragma once

// The colour editor's images under ":/Images/QColorEditor/".  They live in
// this static library, which the linker keeps only when something names
// them: each widget that shows one registers them first (once).
void registerColorEditorImages();
