/*
 * Links the layout decisions to the real windows and the play control. ReadPlayerLayoutInput
 * measures them, a decision is made from those numbers, and CarryOutPlayerLayout applies it with
 * the same numbers, first to the dialog and then to the picture. Filling and zooming measure the
 * area again themselves, so they can also be called on their own. A failing control call throws
 * through VxCheck.
 */
#include "PlayerVideoWindow.h"

#include "VxHResult.h"

namespace {

SIZE SizeOf(const RECT& rect)
{
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void Redraw(CWnd* video)
{
    video->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

} // namespace

PlayerLayoutInput ReadPlayerLayoutInput(const PlayerVideoWindows& windows, PlayerFitOptions options, BOOL hasVideo,
                                        int zoomLevel)
{
    // Zeroed so that the zoomed size stays (0, 0) without video.
    PlayerLayoutInput input = {};
    input.options = options;
    input.hasVideo = hasVideo;
    if (hasVideo)
    {
        long width = 0;
        long height = 0;
        VxCheck(windows.control->get_VideoWidth(&width));
        VxCheck(windows.control->get_VideoHeight(&height));
        // The result is not needed: for an unknown level the size comes back unscaled.
        ZoomVideoSize(zoomLevel, {width, height}, &input.zoomed);
    }
    RECT area;
    windows.area->GetClientRect(&area);
    input.area = SizeOf(area);
    // The whole window, frame included, while the area is a client size; the fit test gets the
    // frame from their difference.
    windows.dialog->GetWindowRect(&input.window);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &input.workArea, 0);
    return input;
}

// The dialog is sized before the picture is placed, because both picture steps read the area's
// client size and would otherwise use the old one.
void CarryOutPlayerLayout(const PlayerVideoWindows& windows, const PlayerLayoutDecision& decision,
                          const PlayerLayoutInput& input, int zoomLevel)
{
    if (decision.window == PlayerWindowGrown)
    {
        // Grows from the measured rectangle, so input must be the reading the decision was made
        // from.
        const PlayerGrowth growth = GrowPlayerWindow(input);
        if (growth.resize)
        {
            const SIZE size = SizeOf(growth.window);
            windows.dialog->MoveWindow(growth.window.left, growth.window.top, size.cx, size.cy, TRUE);
            if (growth.center)
                windows.dialog->CenterWindow();
        }
    }
    else if (decision.window == PlayerWindowWorkArea)
    {
        // At the work area's origin: a task bar on the top or left edge never hides the title bar.
        const SIZE size = SizeOf(input.workArea);
        windows.dialog->SetWindowPos(nullptr, input.workArea.left, input.workArea.top, size.cx, size.cy, SWP_NOZORDER);
    }
    if (decision.video == PlayerVideoZoomed)
        ZoomPlayerVideo(windows, zoomLevel);
    else if (decision.video == PlayerVideoFilled)
        FillPlayerVideoArea(windows, decision.keepAspect);
}

void FillPlayerVideoArea(const PlayerVideoWindows& windows, BOOL keepAspect)
{
    RECT area;
    windows.area->GetClientRect(&area);
    // A client rectangle starts at (0, 0), so right and bottom are the width and height.
    windows.video->SetWindowPos(nullptr, 0, 0, area.right, area.bottom, SWP_NOZORDER | SWP_SHOWWINDOW);
    // Stretch is the opposite of keeping the aspect, hence the swapped values.
    VxCheck(windows.control->put_Stretch(keepAspect ? VARIANT_FALSE : VARIANT_TRUE));
    Redraw(windows.video);
}

BOOL ZoomPlayerVideo(const PlayerVideoWindows& windows, int level)
{
    long width = 0;
    long height = 0;
    VARIANT_BOOL stretch = VARIANT_FALSE;
    VxCheck(windows.control->get_VideoHeight(&height));
    VxCheck(windows.control->get_VideoWidth(&width));
    VxCheck(windows.control->get_Stretch(&stretch));
    SIZE zoomed;
    // An unknown level leaves before the video window or the control is changed.
    if (!ZoomVideoSize(level, {width, height}, &zoomed))
        return FALSE;
    RECT area;
    windows.area->GetClientRect(&area);
    // Only the corner is used. A 320 by 240 picture in a 640 by 480 area goes to (160, 120); one
    // of 800 by 600 goes to (-80, -60) and loses as much on each side.
    const RECT wanted = {(area.right - zoomed.cx) / 2, (area.bottom - zoomed.cy) / 2, 0, 0};
    RECT now;
    windows.video->GetWindowRect(&now);
    // Turned from screen to area coordinates, the ones the wanted corner is in; without this the
    // comparison below would be meaningless.
    windows.area->ScreenToClient(&now);
    if (now.left != wanted.left || now.top != wanted.top || SizeOf(now).cx != zoomed.cx || SizeOf(now).cy != zoomed.cy)
        windows.video->SetWindowPos(nullptr, wanted.left, wanted.top, zoomed.cx, zoomed.cy,
                                    SWP_NOZORDER | SWP_SHOWWINDOW);
    // Written back unchanged: the control places its picture in the window again.
    VxCheck(windows.control->put_Stretch(stretch));
    Redraw(windows.video);
    return TRUE;
}
