#pragma once

namespace qoVEK {

// Makes the folder and its missing parents, one component at a time, each
// new one with mode 0700; a component that exists but is no folder fails.
// Async-signal-safe; the path is absolute and shorter than 4096 bytes.
bool vekMakeFolders(const char* path);

} // namespace qoVEK
