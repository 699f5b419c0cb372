// The bitmap menu's stored hidden items as an archive holds them: a count, then that many command
// ids; a count, then for each hidden popup the positions from the root menu down to it, ended by
// -1 (a lone -1 for a popup no longer in the menu). Reading needs no window, so the organizer and
// the fuzz target of the record read it the same way.
#pragma once

#include <functional>
#include <vector>

class CArchive;

namespace vx {

// Reads the hidden commands, handing each id on as it is read; a count of 0 or less holds none.
// A record cut short ends with the archive's endOfFile after the ids before the cut.
void ReadHiddenCommands(CArchive& ar, const std::function<void(int id)>& hide);

// Reads the hidden popups, handing each path of positions on as it is read (an empty path for a
// popup that was gone); the same counts and ends as the commands.
void ReadHiddenPopupPaths(CArchive& ar, const std::function<void(const std::vector<int>& path)>& hide);

} // namespace vx
