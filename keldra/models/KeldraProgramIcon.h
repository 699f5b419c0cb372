// The program's icon resource, which the models hand to the dialogs they run.
#pragma once

#include <windows.h>

const WORD KeldraProgramIconId = 136;
