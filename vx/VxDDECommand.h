// The shell's DDE execute commands: the text of an execute block, bounded by the block's own size
// (a client need not end the block with a zero), and the worklist path of the open command
// "[open("path")]".
#pragma once

#include <cstddef>

#include "CString.h"

// The text of an execute block of `blockSize` bytes: up to its first zero, or the whole block
// when it holds none.
CString VxDDEExecuteText(const char* block, size_t blockSize);

// TRUE for the open command, with the path between its opening quote and the next quote; FALSE
// for any other command (another verb, a path without its closing quote).
BOOL VxParseDDEOpenCommand(const CString& command, CString& path);
