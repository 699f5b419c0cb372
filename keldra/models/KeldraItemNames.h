// The file-name rule of worklist items, kept apart from the item so that it builds on the host.
#pragma once

#include "CString.h"

// Leaves a name whose extension belongs to a recordable format (the combined extension of a row
// of the target format table, letter case aside) as it is; otherwise puts the default extension
// in place of the name's own, or appends it when the name has none. An empty default stands for
// the AVI row's extension.
void KeldraFixExtension(CString& name, const CString& defaultExtension);
