// The player's menu cut down to what the caller's feature word (MMPlayerFeature) keeps.
#pragma once

#include <windows.h>

// Removes the items, separators and popups the feature word does not keep, and a popup that
// ends up empty. A menu without its Control popup is a CVxInternalException.
void PrunePlayerMenu(HMENU menu, DWORD features);
