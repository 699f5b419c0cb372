// GUIDs as the toolkit's interfaces name them: braced text, written in upper case and read in
// any letter case (callers pass lower-case subtypes and compare major types case-sensitively).
#pragma once

#include <windows.h>

#include <string>

std::wstring GuidText(const GUID& guid);
// Only the braced form with its four hyphens is accepted.
bool ParseGuidText(const wchar_t* text, GUID& guid);
