// The built modules under test, by their Windows path (the Unix build path
// seen through Wine's Z: drive).
#pragma once

#include <string>

std::string ScrWindowsPath(const char* unixPath);
