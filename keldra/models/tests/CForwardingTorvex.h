// A screen capture filter for the cases that count or refuse calls: it forwards every call of
// ITorvex to the real filter, and a test overrides the calls it watches.
#pragma once

#include <windows.h>

#include "CForwardingDispatch.h"
#include "TorvexE.h"

// The template arguments pair the interface type with the address of its IID, and both must name
// ITorvex. CTorvexDoubleCapture builds a class derived from this one around the real filter and
// hands out the double's IUnknown in the real one's place, so the model's calls reach the
// overrides.
class CForwardingTorvex : public CForwardingDispatch<ITorvex, &IID_ITorvex>
{
public:
    // The base is named without its template arguments, which the injected class name allows
    // inside the class.
    explicit CForwardingTorvex(ITorvex* pReal) : CForwardingDispatch(pReal) {}

    // A method of ITorvex missing from this list would stay pure virtual, and no double could then
    // be created. KELDRA_FORWARD takes the parameters and the arguments each in their own
    // parentheses, so that commas inside them do not split the macro's arguments.
    KELDRA_FORWARD_PROPERTY(CaptureSource, CaptureSourceConstants)
    KELDRA_FORWARD_PROPERTY(SourceWindowHandle, long)
    KELDRA_FORWARD_PROPERTY(CaptureFrameRate, float)
    KELDRA_FORWARD_PROPERTY(ShowCursor, VARIANT_BOOL)
    KELDRA_FORWARD_PROPERTY(CursorIcon, CursorIconConstants)
    KELDRA_FORWARD_GET(SourceWidth, long)
    KELDRA_FORWARD_GET(SourceHeight, long)
    KELDRA_FORWARD_PROPERTY(EnableRegion, VARIANT_BOOL)
    KELDRA_FORWARD_PROPERTY(RegionLeft, long)
    KELDRA_FORWARD_PROPERTY(RegionTop, long)
    KELDRA_FORWARD_PROPERTY(RegionRight, long)
    KELDRA_FORWARD_PROPERTY(RegionBottom, long)
    KELDRA_FORWARD_GET(ConnectionStatus, VARIANT_BOOL)
    KELDRA_FORWARD(SelectRegionTool, (), ())
    KELDRA_FORWARD_PROPERTY(ShowPanWindow, VARIANT_BOOL)
    KELDRA_FORWARD(SelectWindowTool, (), ())
    KELDRA_FORWARD(SetCallbackObject, (ITorvexUserCallback * pCallbackObject, BYTE* pUserData),
                   (pCallbackObject, pUserData))
    KELDRA_FORWARD_PROPERTY(ShowCrossLines, VARIANT_BOOL)
    KELDRA_FORWARD_PROPERTY(ShowXYPosInfo, VARIANT_BOOL)
    KELDRA_FORWARD_PROPERTY(ShowWHInfo, VARIANT_BOOL)
    KELDRA_FORWARD_PROPERTY(WindowCaptureOption, WindowCaptureOptionConstants)
    KELDRA_FORWARD_PROPERTY(TrackWindow, VARIANT_BOOL)
    KELDRA_FORWARD_PROPERTY(FillColor, long)
    KELDRA_FORWARD_PROPERTY(NotifyCallback, long)
    KELDRA_FORWARD_PROPERTY(OnSourceClose, SourceCloseConstants)
    KELDRA_FORWARD_PROPERTY(OnSourceMinimize, SourceMinimizeConstants)
    KELDRA_FORWARD_PROPERTY(OnSourceAreaChange, SourceAreaChangeConstants)
    KELDRA_FORWARD_PROPERTY(CustomCursor, long)
    KELDRA_FORWARD(ChangeSettings, (VARIANT_BOOL bBegin), (bBegin))
    KELDRA_FORWARD(CancelSourceSelection, (), ())
};
