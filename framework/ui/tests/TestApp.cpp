/*
 * Creates the application object during static initialization and hands out a reference to it.
 */
#include "TestApp.h"

namespace {

TestApp theTestApp;

} // namespace

TestApp& TheTestApp()
{
    return theTestApp;
}
