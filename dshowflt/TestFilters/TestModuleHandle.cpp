// A test program is its own module: dialogs and the type library are its resources.
#include <streams.h>

namespace {

const HINSTANCE s_module = (g_hInst = GetModuleHandle(NULL));

} // namespace
