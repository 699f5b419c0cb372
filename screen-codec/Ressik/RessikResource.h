// Resource and control ids of the driver's dialogs.
#pragma once

#define IDD_RESSIK_SETTINGS 101
#define IDD_RESSIK_ABOUT 2000
#define IDB_RESSIK_LOGO 102

#define IDC_RESSIK_SPACING 1127
#define IDC_RESSIK_SPIN 1051
#define IDC_RESSIK_QFACTOR 1050
#define IDC_RESSIK_QFACTOR_VALUE 2029
