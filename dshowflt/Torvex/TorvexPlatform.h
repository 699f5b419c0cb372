// What every source file of the capture filter needs: our DirectShow base classes, the
// filter-common layer and the module's own interfaces.
#pragma once

#include <streams.h>

#include "CFilterDispatchImpl.h"
#include "CKDAVCmnImp.h"
#include "KovaMessageBox.h"
#include "TorvexE.h"
