// How the application plays a worklist item's file and shows its File Information, the services
// the models ask for (IKeldraAppServices::PlayFile and ShowFileInformation): the player dialog and
// the sheet run modally under a wait cursor while they load.
#pragma once

#include "CString.h"
#include "IKeldraAppServices.h"

class CWnd;

// Runs the player dialog on the file with the worklist's menus and controls, given the player
// values the services remember before it runs and taken back after it closed (also after a
// failed open); FALSE when the player could not open or start the file.
BOOL KeldraPlayItemFile(IKeldraAppServices& services, CWnd* parent, const CString& path, BOOL fullScreen);

// Runs the File Information sheet on the file.
void KeldraShowItemFileInformation(CWnd* parent, const CString& path);
