// Bringing the main window or the wizard back to the user: shown when hidden, restored when
// minimised, made the foreground window. A window not yet created is left alone.
#pragma once

class CWnd;

void KeldraBringToFront(CWnd& window);
