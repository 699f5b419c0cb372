// Resource ids of the Join Files tool: its dialog, the progress dialog and their controls.
#pragma once

#define IDD_MM_CONCATENATE_FILES 102
#define IDD_MM_CONCATENATE_FILES_PROMPT 1021

// The progress dialog's bars.
#define IDC_MM_JOIN_CURRENT_PROGRESS 1002
#define IDC_MM_JOIN_TOTAL_PROGRESS 1003
