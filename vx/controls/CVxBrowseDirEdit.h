// A folder path edit with a browse button: style 0 opens the kit's own folder dialog, 1 the
// shell's folder browser, 2 the program's folder chooser; each starts at the folder the edit
// names when it exists. The process's current directory is the same after browsing as before.
#pragma once

#include "SECBrowseEditBase.h"

class CVxBrowseDirEdit : public SECBrowseEditBase
{
public:
    // 0, 1 or 2; any other value is refused and the style stays as it was.
    void SetBrowseStyle(int nStyle);
    int GetBrowseStyle() const { return m_nBrowseStyle; }

    void OnBrowse() override;

protected:
    int m_nBrowseStyle = 1;
};
