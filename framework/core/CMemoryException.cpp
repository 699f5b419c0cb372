/*
 * Throws a CMemoryException allocated with new, so handlers catch the pointer.
 */
#include "CMemoryException.h"

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}
