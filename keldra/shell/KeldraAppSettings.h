// The application's settings model for the code that cannot go on without it (the frame's and the
// wizard's handlers): without an application or its settings a CVxException with no text is
// raised, which each caller reports or swallows as it does its other failures.
#pragma once

#include "CKeldraAppSettingsModel.h"
#include "RefPtr.h"

RefPtr<CKeldraAppSettingsModel> KeldraRequireSettings();
