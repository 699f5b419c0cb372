// Where the wizard puts its buttons: the sheet grows by one button row at the bottom, the page
// buttons and Help move into the new lower row, Tools takes Help's place in the old row with the
// check box and "Capture Options..." at its left, "Switch to Full Mode" starts the lower row, and
// an etched line runs above the lower row. Numbers only, in the sheet's client coordinates; the
// sheet measures and applies them.
#pragma once

#include <windows.h>

struct KeldraWizardLayoutInput
{
    RECT client;
    // The sheet's window rectangle (frame included) in client coordinates, before it grows.
    RECT window;
    RECT help;
    RECT cancel;
    RECT finish;
    RECT next;
    RECT back;
    // The widths of the added controls fitted to their texts.
    int switchWidth;
    int checkWidth;
    int optionsWidth;
    int toolsWidth;
};

struct KeldraWizardLayout
{
    // How much taller the sheet window becomes.
    int grow;
    RECT separator;
    RECT help;
    RECT cancel;
    RECT finish;
    RECT next;
    RECT back;
    RECT switchToFullMode;
    RECT alwaysStartWizard;
    RECT captureOptions;
    RECT tools;
};

KeldraWizardLayout KeldraLayOutWizard(const KeldraWizardLayoutInput& in);
