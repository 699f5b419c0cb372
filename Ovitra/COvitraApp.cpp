/*
 * Runs the framework's initialisation, then returns TRUE, so the library's loading goes ahead.
 */
#include "COvitraApp.h"

BOOL COvitraApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}
