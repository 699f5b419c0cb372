// Test-only: a menu written out as text, one item a line, so that a test compares a whole menu
// with the one it expects and a failure shows where they part.
#pragma once

#include <windows.h>

#include <string>

// Each item on its own line, indented two spaces for each popup it sits in: "text id" for a
// command, "text >" for a popup (its items follow), "-" for a separator.
std::string MenuOutline(HMENU menu);
