// Resource ids of the docking-frame tests.
#pragma once

#define IDR_DOCK_BAR 100
#define IDI_TRAY_FIRST 110
#define IDI_TRAY_SECOND 111

#define ID_DOCK_ONE 32101
#define ID_DOCK_TWO 32102

#define ID_INDICATOR_FRAMES 5051
#define ID_INDICATOR_ELAPSED 5050
