#pragma once

#include <functional>
#include <string>
#include <vector>

// One auto-save as a whole: its files are first written under staged names
// beside their own, then a marker listing them is renamed into place (the
// commit), then each is renamed over its file, indexes last, and the marker
// goes.  A crash before the commit leaves the previous save; one after it
// leaves a save that recover() finishes.  So the folder always holds one
// whole save.  Paths are UTF-8, relative to the folder.
namespace TpAutoSaveCommit {

// The name a file of the folder is written under before the commit.
std::string stagedName(const std::string& file);

// Commits the staged files, in the order given (layer files before the
// indexes that list them), then removes the staged files and writers'
// temporaries that earlier saves left.  afterStep, when given, is called
// after each step (1: the marker in place, then one per file renamed); tests
// stop there.  False when the marker cannot be written; the previous save
// then stays.
bool commit(const std::string& folder, const std::vector<std::string>& files,
            const std::function<void(int step)>& afterStep = {});

// Before a restore reads the folder: finishes a committed save, or removes
// the staged files of one that was not committed.  True when a committed
// save was finished.
bool recover(const std::string& folder);

} // namespace TpAutoSaveCommit
