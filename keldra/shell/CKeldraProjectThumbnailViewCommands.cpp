// The worklist view's commands and their enabled states.
#include "CCmdUI.h"
#include "CKeldraApp.h"
#include "CKeldraProjectThumbnailView.h"
#include "CVxException.h"
#include "CWaitCursor.h"
#include "KeldraShellResources.h"

namespace {

RefPtr<CKeldraAppState> ListCommandState()
{
    RefPtr<CKeldraAppState> state;
    KeldraGetApp()->GetCurrentState(state);
    return state;
}

void ShowListError(const char* text)
{
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// Runs one of the command state's item operations: a failure with a text is shown, one without a
// text was already dealt with.
template <class Action>
void RunItemCommand(Action action)
{
    try
    {
        action(*ListCommandState().Get());
    }
    catch (const CVxException& error)
    {
        if (*error.GetText())
            ShowListError(error.GetText());
    }
}

// Runs one of the command state's worklist operations: every failure is shown, with the load
// failure's text when it brings none.
template <class Action>
void RunWorklistCommand(Action action)
{
    try
    {
        action(*ListCommandState().Get());
    }
    catch (const CVxException& error)
    {
        ShowListError(*error.GetText()
                          ? error.GetText()
                          : CKeldraProjectThumbnailView::Text(CKeldraProjectThumbnailView::TextLoadFailed));
    }
    catch (...)
    {
        ShowListError(CKeldraProjectThumbnailView::Text(CKeldraProjectThumbnailView::TextLoadFailed));
    }
}

RefPtr<CKeldraAppSettingsModel> ListSettings()
{
    RefPtr<CKeldraAppSettingsModel> settings;
    KeldraGetApp()->GetSettingsModel(settings);
    return settings;
}

// Checked when the flag has the command's value; then also the default item of its pop-up.
void ShowPlayChoice(CCmdUI* pCmdUI, BOOL chosen)
{
    pCmdUI->Enable(ListCommandState()->CanPlaySelectedItem());
    pCmdUI->SetCheck(chosen ? 1 : 0);
    if (chosen && pCmdUI->GetMenuHandle())
        ::SetMenuDefaultItem(pCmdUI->GetMenuHandle(), pCmdUI->m_nID, FALSE);
}

} // namespace

BOOL CKeldraProjectThumbnailView::IsCapturing() const
{
    RefPtr<CKeldraSourceModel> source;
    KeldraGetApp()->GetSourceModel(source);
    if (!source)
        return FALSE;
    const int state = source->GetCaptureState();
    return state == CKeldraSourceModel::Capturing || state == CKeldraSourceModel::Paused;
}

void CKeldraProjectThumbnailView::OnNewVideoRecording()
{
    RunWorklistCommand([](CKeldraAppState& state) { state.NewVideoRecording(); });
}

void CKeldraProjectThumbnailView::OnAddExistingVideos()
{
    RunWorklistCommand([](CKeldraAppState& state) { state.AddExistingVideos(); });
}

void CKeldraProjectThumbnailView::OnSelectAll()
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

void CKeldraProjectThumbnailView::OnRefresh()
{
    if (!HasModel())
        return;
    CKeldraProjectModel* model = GetModel();
    for (int i = 0; i < model->GetCount(); ++i)
        model->GetItem(i)->SetThumbnailValid(FALSE);
    model->RefreshThumbnails();
    m_thumbnailsMissing = TRUE;
}

void CKeldraProjectThumbnailView::SetPlayFullScreen(BOOL fullScreen)
{
    RefPtr<CKeldraAppSettingsModel> settings = ListSettings();
    if (settings)
        settings->SetPlayWholeScreen(fullScreen);
}

void CKeldraProjectThumbnailView::OnPlayNormal()
{
    SetPlayFullScreen(FALSE);
    RunItemCommand([](CKeldraAppState& state) { state.PlaySelectedItemNormal(); });
}

void CKeldraProjectThumbnailView::OnPlayFullScreen()
{
    SetPlayFullScreen(TRUE);
    RunItemCommand([](CKeldraAppState& state) { state.PlaySelectedItemFullScreen(); });
}

void CKeldraProjectThumbnailView::OnPlay()
{
    PlayFirstSelected();
}

void CKeldraProjectThumbnailView::PlayFirstSelected()
{
    if (!HasModel())
        return;
    CKeldraProjectModel* model = GetModel();
    try
    {
        model->GetItem(-1)->Play(nullptr);
    }
    catch (const CVxException& error)
    {
        if (*error.GetText())
            ShowListError(error.GetText());
    }
}

void CKeldraProjectThumbnailView::OnRename()
{
    if (SelectedCount() != 1)
        return;
    const int index = static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    SetFocus();
    SendMessage(LVM_EDITLABELA, static_cast<WPARAM>(index));
}

void CKeldraProjectThumbnailView::OnRemove()
{
    RemoveSelected(RemoveFromList);
}

void CKeldraProjectThumbnailView::OnRemoveToRecycleBin()
{
    RemoveSelected(RemoveToRecycleBin);
}

void CKeldraProjectThumbnailView::OnRemovePermanently()
{
    RemoveSelected(RemovePermanently);
}

void CKeldraProjectThumbnailView::RemoveSelected(RemoveKind kind)
{
    if (!HasModel())
        return;
    static const TextId kQuestions[] = {TextRemoveFromWorklist, TextRemoveToRecycleBin, TextRemovePermanently};
    if (AfxMessageBox(Text(kQuestions[kind]), MB_YESNO | MB_ICONQUESTION) != IDYES)
    {
        SetFocus();
        return;
    }
    CKeldraProjectModel* model = GetModel();
    try
    {
        CWaitCursor wait;
        CArray<int> indices;
        model->GetSelectedIndices(indices);
        // A failed or cancelled deletion throws before any item leaves the worklist.
        if (kind != RemoveFromList)
            model->DeleteFilesOfItems(indices, kind == RemovePermanently);
        model->RemoveItems(indices);
        SetFocus();
    }
    catch (const CVxException& error)
    {
        if (*error.GetText())
            ShowListError(error.GetText());
    }
}

void CKeldraProjectThumbnailView::OnShowInformation()
{
    RunItemCommand([](CKeldraAppState& state) { state.ShowSelectedItemInfo(); });
}

void CKeldraProjectThumbnailView::OnSpeedUp()
{
    RunItemCommand([](CKeldraAppState& state) { state.SpeedUpSelectedItem(); });
}

void CKeldraProjectThumbnailView::OnStartCapturing()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_KELDRA_CAPTURE_START);
}

void CKeldraProjectThumbnailView::OnUpdateNewVideoRecording(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ListCommandState()->CanNewVideoRecording());
}

void CKeldraProjectThumbnailView::OnUpdateAddExistingVideos(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ListCommandState()->CanAddExistingVideos());
}

void CKeldraProjectThumbnailView::OnUpdateWhenIdleWithItems(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsCapturing() && HasModel() && GetModel()->GetCount() > 0);
}

void CKeldraProjectThumbnailView::OnUpdatePlayNormal(CCmdUI* pCmdUI)
{
    RefPtr<CKeldraAppSettingsModel> settings = ListSettings();
    ShowPlayChoice(pCmdUI, !settings || !settings->GetPlayWholeScreen());
}

void CKeldraProjectThumbnailView::OnUpdatePlayFullScreen(CCmdUI* pCmdUI)
{
    RefPtr<CKeldraAppSettingsModel> settings = ListSettings();
    ShowPlayChoice(pCmdUI, settings && settings->GetPlayWholeScreen());
}

void CKeldraProjectThumbnailView::OnUpdateOneSelected(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasModel() && GetModel()->GetSelectedCount() == 1 && !IsCapturing());
}

void CKeldraProjectThumbnailView::OnUpdateAnySelected(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasModel() && GetModel()->GetSelectedCount() > 0 && !IsCapturing());
}

void CKeldraProjectThumbnailView::OnUpdateShowSelectedItemInfo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ListCommandState()->CanShowSelectedItemInfo());
}

void CKeldraProjectThumbnailView::OnUpdateSpeedUp(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ListCommandState()->CanSpeedUpSelectedItem());
}

void CKeldraProjectThumbnailView::OnUpdateStartCapturing(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ListCommandState()->CanStartCapturing());
}
