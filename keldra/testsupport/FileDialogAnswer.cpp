#include "FileDialogAnswer.h"

#include "ShellTestSupport.h"

DialogDriver::Script TypeFileName(const CString& path)
{
    return [path](DriverWindow& w) {
        HWND name = w.ItemOfClass(kFileNameCombo, "Edit");
        if (!name)
            name = w.ItemOfClass(kFileNameEdit, "Edit");
        ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.GetString()));
        w.Click(IDOK);
    };
}
