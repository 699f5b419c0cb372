// The system's dialog that changes a DVD drive's region, from the storage property library. The
// library is loaded for the call only, from the program's folder or the system folder (never the
// current folder). Wine has no such library.
#pragma once

#include <windows.h>

// Shows the region dialog of the drive `driveLetter` owned by `owner` (null: no owner) and waits
// for it. S_OK when the drive's region now matches the disc's; VFW_E_DVD_INCOMPATIBLE_REGION when
// it still does not (the user kept the region, or the change failed); the library's or the entry
// point's load failure (ERROR_MOD_NOT_FOUND, ERROR_PROC_NOT_FOUND) when the system has no dialog.
HRESULT ShowDvdRegionDialog(HWND owner, char driveLetter);
