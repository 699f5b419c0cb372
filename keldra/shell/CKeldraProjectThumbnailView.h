// The worklist as a list of large thumbnails: an owner-data icon list whose count, texts, info
// tips, selection and pictures all come from the worklist model on demand. It carries the
// worklist's context menu, accelerators and item commands (most handed to the application's
// current command state) and makes missing thumbnails one per 100 ms tick, for visible items
// only, while no recording runs. User-interface thread only.
#pragma once

#include "CKeldraProjectModel.h"
#include "CListCtrl.h"
#include "CPalette.h"
#include "CVxImageList.h"
#include "CVxView.h"

class CCmdUI;

class CKeldraProjectThumbnailView : public CListCtrl, public CVxView<CKeldraProjectModel>
{
public:
    // The view's text table.
    enum TextId
    {
        TextNone = 0,
        TextRemoveFromWorklist = 1,
        TextRemoveToRecycleBin = 2,
        TextRemovePermanently = 3,
        TextImportFailed = 4,
        TextUnknownError = 5,
        TextSaveFailed = 6,
        TextLoadFailed = 7,
        TextEmptyList = 8
    };
    static const char* Text(TextId id);

    // The thumbnail step's timer.
    static constexpr UINT_PTR kThumbnailTimer = 1;
    static constexpr UINT kThumbnailPeriodMs = 100;
    // The item image list's size: room for a thumbnail of the factory's size.
    static constexpr int kImageWidth = 100;
    static constexpr int kImageHeight = 77;
    // The placeholder's size.
    static constexpr int kPlaceholderSize = 48;
    // The list's help context (0xE8F9 of the resource help range).
    static constexpr LRESULT kHelpContext = 0x2E8F9;

    // Where an item is drawn and how.
    struct ItemDrawInfo
    {
        CRect icon;
        BOOL selected = FALSE;
        BOOL focused = FALSE;
    };

    CKeldraProjectThumbnailView();
    ~CKeldraProjectThumbnailView() override;

    // Makes the list a child of the parent with the worklist's styles.
    BOOL CreateView(CWnd* parent, UINT id);

    // For every item: a list selection the model does not have is cleared, a model selection the
    // list does not show is set.
    void UpdateSelectionFromModel();
    BOOL AreAcceleratorsActive() const { return m_acceleratorsActive; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnModelChanged() override;
    const VXOBSERVERMAPENTRY* GetObserverMap() const override;

    virtual HACCEL GetAccelerators() const { return m_accelerators; }
    virtual void DrawItemPicture(HDC dc, int index, const ItemDrawInfo& info);
    virtual void DrawItemFrame(HDC dc, int index, const ItemDrawInfo& info);
    virtual void DrawItemFocus(HDC dc, int index, const ItemDrawInfo& info);
    virtual void GetItemDrawInfo(int index, ItemDrawInfo& info);

    // The picture rectangle of the item inside its icon rectangle: the thumbnail's size (or the
    // placeholder's) fitted keeping its aspect ratio, shrunk only when larger, centred.
    CRect PictureRect(int index, const CRect& icon) const;
    // One thumbnail step, as the timer runs it.
    void StepThumbnails();

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC hDC);
    LRESULT OnQueryNewPalette(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaletteChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnDoubleClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    void OnGetInfoTip(NMHDR* header, LRESULT* result);
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    void OnSelectionChanged(NMHDR* header, LRESULT* result);

    void OnNewVideoRecording();
    void OnAddExistingVideos();
    void OnSelectAll();
    void OnRefresh();
    void OnPlayNormal();
    void OnPlayFullScreen();
    void OnPlay();
    void OnRename();
    void OnRemove();
    void OnRemoveToRecycleBin();
    void OnRemovePermanently();
    void OnShowInformation();
    void OnSpeedUp();
    void OnStartCapturing();
    void OnUpdateNewVideoRecording(CCmdUI* pCmdUI);
    void OnUpdateAddExistingVideos(CCmdUI* pCmdUI);
    void OnUpdateWhenIdleWithItems(CCmdUI* pCmdUI);
    void OnUpdatePlayNormal(CCmdUI* pCmdUI);
    void OnUpdatePlayFullScreen(CCmdUI* pCmdUI);
    void OnUpdateOneSelected(CCmdUI* pCmdUI);
    void OnUpdateAnySelected(CCmdUI* pCmdUI);
    void OnUpdateShowSelectedItemInfo(CCmdUI* pCmdUI);
    void OnUpdateSpeedUp(CCmdUI* pCmdUI);
    void OnUpdateStartCapturing(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    enum RemoveKind
    {
        RemoveFromList,
        RemoveToRecycleBin,
        RemovePermanently
    };

    void OnWorklistChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnItemChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnModelSelectionChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);

    void Rebuild();
    // Copies each item's selected flag from the model where the list differs.
    void ApplyModelSelection();
    void RemoveSelected(RemoveKind kind);
    void PlayFirstSelected();
    void SetPlayFullScreen(BOOL fullScreen);
    BOOL IsCapturing() const;
    BOOL IsSelected(int index) const;
    int SelectedCount() const;
    BOOL HasFocus() const;
    // The icon rectangle of an item; FALSE when the list has none for it.
    BOOL IconRect(int index, RECT& icon) const;
    // The first and last items whose icons reach into the client area (last < first when none).
    // The list arranges its icons in rows in index order, so both are found by halving the
    // range instead of asking for every icon of a list of thousands.
    void VisibleItems(const CRect& client, int& first, int& last) const;
    void DrawEmptyText(HDC dc);

    HACCEL m_accelerators = nullptr;
    BOOL m_acceleratorsActive = TRUE;
    CVxImageList m_images;
    CPalette m_palette;
    HICON m_placeholder = nullptr;
    UINT_PTR m_timer = 0;
    BOOL m_thumbnailsMissing = FALSE;
    BOOL m_selectionSync = FALSE;
};
