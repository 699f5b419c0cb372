/*
 * Default for exceptions without their own text: an empty string and FALSE.
 */
#include "CException.h"

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxChars) const
{
    if (buffer && maxChars > 0)
        buffer[0] = '\0';
    return FALSE;
}
