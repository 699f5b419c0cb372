// The association of a file extension with a program's file type under HKEY_CLASSES_ROOT.
#pragma once

#include <windows.h>

// 1 not associated, 2 associated with progId (any letter case), 3 with another type; 4 and 5
// as 1/3 and 2 when the extension's key cannot be opened for writing.
int GetFileAssociationState(LPCSTR extension, LPCSTR progId);

// ".<extension>" = progId, plus the per-user Explorer choice when that key exists; then tells the
// shell. Access denied throws CVxSecurityServicesException, other failures CVxException.
void SetFileAssociation(LPCSTR extension, LPCSTR progId);

// The program's file type: description, an open verb that starts the program with "/dde" and
// sends "[open("%1")]" to the DDE application, and the program's icon. The program path is
// quoted in the command, so a path with blanks starts this program and no other.
BOOL RegisterFileType(LPCSTR progId, LPCSTR description, LPCSTR programPath, LPCSTR ddeApplication, int iconIndex);

// Writes the type's keys; FALSE when any could not be written (the others still are).
BOOL WriteProgIdKeys(LPCSTR progId, LPCSTR command, LPCSTR ddeApplication, LPCSTR description, LPCSTR defaultIcon);
