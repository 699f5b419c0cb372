/*
 * Keeps one static application object, so callers share the same recorded help requests.
 */
#include "TestApp.h"

namespace {

TestApp theBarTestApp;

} // namespace

TestApp& TheTestApp()
{
    return theBarTestApp;
}
