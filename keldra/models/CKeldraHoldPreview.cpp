/*
 * Stops a running preview on construction and remembers having done so, so that destruction
 * restarts only a preview that it stopped itself.
 */
#include "CKeldraHoldPreview.h"

#include "CKeldraSourceModel.h"
#include "CKeldraSourcePreviewModel.h"
#include "CVxException.h"

CKeldraHoldPreview::CKeldraHoldPreview(CKeldraSourceModel* pModel) : m_model(pModel), m_wasOn(FALSE)
{
    RefPtr<CKeldraSourcePreviewModel> preview = m_model->GetPreviewModel();
    m_wasOn = preview->IsPreviewOn();
    if (m_wasOn)
    {
        preview->StopPreview();
    }
}

CKeldraHoldPreview::~CKeldraHoldPreview()
{
    if (!m_wasOn)
    {
        return;
    }
    // An exception that left a destructor would end the program.
    try
    {
        m_model->GetPreviewModel()->StartPreview();
    }
    catch (const CVxException&)
    {
        // A hold never fails on release; the preview simply stays off.
    }
}
