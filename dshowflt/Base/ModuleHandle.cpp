/*
 * Defines the module's shared instance handle, which starts as NULL.
 */
#include "BasePlatform.h"

HINSTANCE g_hInst = NULL;
