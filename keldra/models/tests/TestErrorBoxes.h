// The test programs' application object, whose error boxes are kept instead of shown. Its header
// names no framework type, so that a test including the DirectShow headers can read the boxes:
// the framework's window class and those headers do not meet in one source.
#pragma once

#include <string>
#include <vector>

// Makes the application object (once) and forgets the boxes shown so far.
void ClearErrorBoxes();
// The texts of the error boxes shown since the last clearing, in order.
const std::vector<std::string>& ErrorBoxesShown();
