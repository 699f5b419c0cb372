// The program's view of the screen capture filter's settings, all read from and written to the
// filter through ITorvex (the model keeps no copy). Every write is one transaction of the filter
// followed by a broadcast of the source model. It also hands the program's callback to the
// filter and, as the callback's listener, asks for a stop when the captured window closes or is
// minimised and the user chose to stop then.
#pragma once

#include "CKeldraFilterCallback.h"
#include "CKeldraFilterCallbackNotifications.h"
#include "CKeldraRefCounted.h"
#include "IVxEnumeration.h"
#include "IVxSerializable.h"
#include "RefPtr.h"

class CKeldraSourceModel;
class CKeldraStateDepository;

class CKeldraSourceScreenCaptureModel : public CKeldraRefCounted,
                                        public IVxSerializable,
                                        public CKeldraFilterCallbackNotifications
{
public:
    // The model's own cursor choices.
    enum CursorOption
    {
        ActualCursor = 0,
        NoCursor = 1,
        CustomCursor = 2
    };

    explicit CKeldraSourceScreenCaptureModel(CKeldraSourceModel* pOwner);

    int GetWindowCaptureOption() const;
    int GetOnSourceClose() const;
    int GetOnSourceMinimize() const;
    int GetOnSourceAreaChange() const;
    int GetCursorIcon() const;
    int GetShowCursor() const;
    int GetTrackWindow() const;
    BOOL IsActualCursor() const;
    COLORREF GetFillColor() const;
    float GetCaptureFrameRate() const;
    int GetEnableRegion() const;
    int GetShowPanWindow() const;
    int GetShowCrossLines() const;
    int GetShowWHInfo() const;
    int GetShowXYPosInfo() const;
    int GetRegionLeft() const;
    int GetRegionRight() const;
    int GetRegionTop() const;
    int GetRegionBottom() const;
    int GetSourceWidth() const;
    int GetSourceHeight() const;
    int GetCaptureSource() const;
    int GetSourceWindowHandle() const;
    int GetCaptureWidth() const;
    int GetCaptureHeight() const;
    BOOL IsEntireScreenSource() const;
    BOOL IsFullScreenSource() const { return IsEntireScreenSource(); }
    BOOL IsActiveWindowSource() const;
    BOOL IsActiveClientSource() const;
    BOOL IsSelectedWindowSource() const;
    BOOL IsDesktopAreaSource() const;
    int GetCursorOption() const;

    void SetWindowCaptureOption(int option);
    void SetOnSourceClose(int option);
    void SetOnSourceMinimize(int option);
    void SetOnSourceAreaChange(int option);
    void SetCursorIcon(int icon);
    void SetShowCursor(BOOL show);
    void SetTrackWindow(BOOL track);
    void SetActualCursor(BOOL actual);
    void SetFillColor(COLORREF color);
    void SetCaptureFrameRate(float rate);
    void SetEnableRegion(BOOL enable);
    void SetShowPanWindow(BOOL show);
    void SetShowCrossLines(BOOL show);
    void SetShowWHInfo(BOOL show);
    void SetShowXYPosInfo(BOOL show);
    // Each edge is kept inside the source and beyond the opposite edge.
    void SetRegionLeft(int x);
    void SetRegionRight(int x);
    void SetRegionTop(int y);
    void SetRegionBottom(int y);
    void SetRegion(const RECT& region);
    void SelectEntireScreenSource();
    void SelectFullScreenSource() { SelectEntireScreenSource(); }
    void SelectActiveWindowSource();
    void SelectActiveClientSource();
    void SelectWindowTool();
    // Runs the filter's region tool; a cancelled tool leaves the smallest region at the origin.
    void SelectDesktopAreaSource();
    // 0, 1 or 2; any other value throws CVxException.
    void SetCursorOption(int option);

    void FillWindowCaptureChoices(IVxEnumeration<long>& choices);
    void FillOnCloseChoices(IVxEnumeration<long>& choices);
    void FillOnMinimizeChoices(IVxEnumeration<long>& choices);
    void FillOnAreaChangedChoices(IVxEnumeration<long>& choices);
    void FillCursorOptionChoices(IVxEnumeration<long>& choices);
    void FillCustomCursorChoices(IVxEnumeration<long>& choices);

    void AttachFilterCallback();
    RefPtr<CKeldraStateDepository> GetStateDepository() const;

    // Called on the filter's streaming thread: they read two values and post, nothing more.
    void OnSourceWindowClosed() override;
    void OnSourceWindowMinimized() override;

    void Serialize(CArchive& ar) override;

private:
    ~CKeldraSourceScreenCaptureModel() override;

    CKeldraSourceModel* m_pOwner;
    CKeldraFilterCallback m_callback;
    RefPtr<CKeldraStateDepository> m_depository;
};
