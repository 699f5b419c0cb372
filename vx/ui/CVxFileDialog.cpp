#include "CVxFileDialog.h"

void CVxFileDialog::OnInitDone()
{
    if (!m_okButtonText.IsEmpty())
        ::SendMessageA(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, IDOK,
                       reinterpret_cast<LPARAM>(m_okButtonText.GetString()));
    CFileDialog::OnInitDone();
}
