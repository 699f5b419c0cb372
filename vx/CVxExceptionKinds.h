// The kinds of failure that carry nothing beyond the root's text; each exists
// so that a handler can catch that kind alone.
#pragma once

#include "CVxException.h"

#define VX_DECLARE_EXCEPTION_KIND(name)                                                                                \
    class name : public CVxException                                                                                   \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit name(const char* text) : CVxException(text) {}                                                        \
    }

// A bad argument: an unknown text id, an empty table, an out-of-range choice.
VX_DECLARE_EXCEPTION_KIND(CVxInvalidArgumentException);
// An object the operation needs does not exist yet.
VX_DECLARE_EXCEPTION_KIND(CVxNotInitializedException);
// A state the code does not expect.
VX_DECLARE_EXCEPTION_KIND(CVxInternalException);
// A looked-up item does not exist.
VX_DECLARE_EXCEPTION_KIND(CVxItemNotFoundException);
// A COM object cannot be created or lacks the interface; the text names the component.
VX_DECLARE_EXCEPTION_KIND(CVxNoInterfaceException);
// The user cancelled; ended silently.
VX_DECLARE_EXCEPTION_KIND(CVxUserAbortException);
// A long operation was aborted.
VX_DECLARE_EXCEPTION_KIND(CVxAbortException);
// A registry write was refused for lack of rights.
VX_DECLARE_EXCEPTION_KIND(CVxSecurityServicesException);
// An attached extension that an object relies on is missing.
VX_DECLARE_EXCEPTION_KIND(CVxExtensionNotInitializedException);

#undef VX_DECLARE_EXCEPTION_KIND
