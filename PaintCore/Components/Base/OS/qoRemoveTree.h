#pragma once

#include <string>

namespace qoOS {

// Removes an entry with everything below it.  The walk goes through folder
// descriptors and never through a link, so that a folder swapped for a link
// part way cannot lead it into another folder, and it names every entry by
// the bytes its folder lists, whatever their encoding.  A link or any other
// entry goes alone.  True when nothing is left (an entry already missing
// counts as removed); on false as much as could go is gone.
//
// path is in the system's bytes; the links in the folders above its last
// part are the caller's and are followed.
bool removeTree(const std::string& path);
// name (one part, no "/") inside the folder open at parent.
bool removeTreeAt(int parent, const std::string& name);

} // namespace qoOS
