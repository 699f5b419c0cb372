// Resource ids of the program's recorder dialogs.
#pragma once

#define IDD_KELDRA_COUNTDOWN 9600
#define IDC_KELDRA_COUNTDOWN_REMAINING 9601

// Speedup Capturing: the allocation size (megabytes), its buttons and the two figures.
#define IDD_KELDRA_SPEEDUP 3400
#define IDC_KELDRA_SPEEDUP_SIZE 3401
#define IDC_KELDRA_SPEEDUP_ALLOCATE 3402
#define IDC_KELDRA_SPEEDUP_RESET 3403
#define IDC_KELDRA_SPEEDUP_FILE_SIZE 3404
#define IDC_KELDRA_SPEEDUP_FREE_SPACE 3405
#define IDC_KELDRA_SPEEDUP_HELP 57670
