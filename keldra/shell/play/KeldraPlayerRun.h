// The player dialog as the program runs it, from the worklist, the capturing report, the main
// window's and the wizard's Tools menus: with the player values the application's settings
// remember put into it before it runs and taken back once it has closed.
#pragma once

#include "IKeldraAppServices.h"
#include "KeldraPlayerSettings.h"

class CMMPlayerDlg;

// The menus and controls the program's player offers: zoom, rate, balance, Open File, Open URL,
// Close, full screen, both fits, the decompressor, splitter and audio renderer choices.
const DWORD KeldraPlayerFeatures = 0x10E3BF;

// The remembered values into a dialog not yet shown, and the values a closed dialog ends with.
void KeldraApplyPlayerSettings(const KeldraPlayerSettings& settings, CMMPlayerDlg& player);
KeldraPlayerSettings KeldraTakePlayerSettings(CMMPlayerDlg& player);

// Runs the dialog modally between the services' remembered values and their saving (also after a
// failed open, so that what the user changed before it stays); FALSE when the player could not
// open or start its file.
BOOL KeldraRunPlayer(IKeldraAppServices& services, CMMPlayerDlg& player);
