// A wide text as the ANSI code page spells it, for tests that compare it with what the narrow
// window and file functions report.
#pragma once

#include <string>

std::string Narrow(const std::wstring& text);
