// The texts of the disc errors that the play control reports, by the error code (1 to 8).
#pragma once

#include "CVxStringDepository.h"

const CVxStringDepository& PlayerDvdTexts();
