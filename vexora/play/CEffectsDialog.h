// The toolkit's audio or video effects dialog: the registered effects of the kind, the chain of
// selected effects, Add (appends the chosen registered effect to the chain), Remove (takes the
// chosen entry out of it) and Properties (the chosen entry's filter pages in the toolkit's own
// frame). Changes go to the selected list at once; Close only ends the dialog.
#pragma once

#include <streams.h>

#include "ComPtr.h"
#include "IEffectFilterSource.h"
#include "VexoraCapture.h"

class CEffectsDialog
{
public:
    enum class Kind
    {
        Audio,
        Video
    };

    // The lists stay the caller's; so does the filter source, which must outlive Show.
    CEffectsDialog(Kind kind, IVexoraProcessorList* pRegistered, IVexoraProcessorList* pSelected,
                   IEffectFilterSource* pFilters);
    CEffectsDialog(const CEffectsDialog&) = delete;
    CEffectsDialog& operator=(const CEffectsDialog&) = delete;

    // Runs the dialog modal to the owner until the user closes it.
    HRESULT Show(HWND owner);

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT uMsg, WPARAM wParam);

    void OnInit();
    HRESULT FillList(int id, IVexoraProcessorList* pList);
    void UpdateButtons();
    LRESULT Chosen(int id) const;
    HRESULT Add();
    HRESULT Remove();
    HRESULT ShowProperties();
    // Ends the dialog with the failure of a step; it is handed back by Show.
    void Fail(HRESULT hr);

    const Kind m_kind;
    const ComPtr<IVexoraProcessorList> m_registered;
    const ComPtr<IVexoraProcessorList> m_selected;
    IEffectFilterSource* const m_pFilters;
    HWND m_hwnd;
    HRESULT m_failure;
};
