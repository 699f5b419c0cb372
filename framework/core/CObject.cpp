/*
 * Supplies an empty Serialize, so a class that doesn't override it transfers nothing.
 */
#include "CObject.h"

void CObject::Serialize(CArchive&)
{
}
