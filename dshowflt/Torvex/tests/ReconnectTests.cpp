#include "TorvexTestSupport.h"
