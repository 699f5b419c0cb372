// The toolkit's two processor categories, where the convert control finds the filters it can
// insert into its graphs: one for video, one for audio. Registering the module creates both
// (an empty category still lists nothing without failing); unregistering removes them.
#pragma once

#include <windows.h>

extern const GUID CLSID_VexoraVideoProcessorCategory;
extern const GUID CLSID_VexoraAudioProcessorCategory;

// Creates the two categories through the filter mapper, with their names and merit.
HRESULT RegisterProcessorCategories();
// Removes the two categories' keys with every entry left in them; absent keys are no failure.
HRESULT UnregisterProcessorCategories();
