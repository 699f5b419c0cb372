// Resource ids of the utility library's controls.
#pragma once

// The tool bar's right-click menu and its one command.
#define IDR_VX_TOOLBAR_CUSTOMIZE 2002
#define ID_VX_TOOLBAR_CUSTOMIZE 50001
