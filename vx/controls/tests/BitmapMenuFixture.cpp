/*
 * Routes the Loop command's update requests to the test frame's OnUpdateLoop.
 */
#include "BitmapMenuFixture.h"

#include "KfwMessages.h"

BEGIN_MESSAGE_MAP(MenuTestFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_TEST_LOOP, OnUpdateLoop)
END_MESSAGE_MAP()
