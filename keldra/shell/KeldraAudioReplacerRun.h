// The audio replacer as the main frame and the wizard run it: on the application's temporary
// folder (made with its parents when missing), with icon 137 and the remembered unstable-codec
// warning flag, which comes back into the settings afterwards.
#pragma once

#include <functional>

#include "CKeldraAppSettingsModel.h"
#include "CWnd.h"

// `beforeShow` runs once the replacer is built, just before it is shown. A replacer that cannot
// be built, a refused folder or a failing `beforeShow` throws; the icon is freed either way.
void RunAudioReplacer(CWnd* parent, CKeldraAppSettingsModel& settings, const std::function<void()>& beforeShow);
