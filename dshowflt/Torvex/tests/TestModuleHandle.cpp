// The test program is the module the base classes' resources come from.
#include <streams.h>

namespace {

const HINSTANCE s_module = (g_hInst = GetModuleHandle(NULL));

}  // namespace
