// Resource ids of the audio replacer: its dialog, menus, tool bar, bitmaps and strings, and the
// merge's progress prompt. Chosen apart from the dialogs', the shell's and the player's ids.
#pragma once

// The merge's progress prompt.
#define IDD_MMCONVERSION_PROMPT 1322
#define IDC_MMCONVERSION_PROMPT_TEXT 1000
