// A common file dialog answered as a user answers it: the path typed into its name box, then OK.
#pragma once

#include "CString.h"
#include "DialogDriver.h"

DialogDriver::Script TypeFileName(const CString& path);
