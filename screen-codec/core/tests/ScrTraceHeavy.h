// On Windows every traced codec step is an OutputDebugString call; frames
// that make millions of steps are checked in the host tree only.
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32)
#define SCR_SKIP_TRACE_HEAVY() GTEST_SKIP() << "millions of debugger trace lines; checked in the host tree"
#else
#define SCR_SKIP_TRACE_HEAVY() static_cast<void>(0)
#endif
