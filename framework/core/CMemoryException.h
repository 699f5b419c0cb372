// Memory exhausted inside the framework (a memory file that may not grow).
#pragma once

#include "CException.h"

class CMemoryException : public CException
{
};

[[noreturn]] void AfxThrowMemoryException();
