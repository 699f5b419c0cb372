// The Capture Options sheet as the main window and the wizard open it: on the source model, with
// the global hot keys given up while it runs so that its pages can take any key, and registered
// again (the keys set on its pages) when it ends, however it ends.
#pragma once

class CKeldraApp;
class CKeldraSourceModel;

// Runs the sheet modally without a parent; a failure passes on to the caller, which shows it.
void RunKeldraCaptureOptions(CKeldraApp& app, CKeldraSourceModel& source);
