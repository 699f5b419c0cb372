// Every dialog and property page template of the program, the player library and the modules the
// program shows pages of, opened as the system lays it out under the fonts it gives here: each
// control's text fits the control and no two sibling controls overlap.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ControlFit.h"
#include "Registration.h"
#include "WinePath.h"

namespace {

const char* const kModules[] = {KELDRA_EXE_PATH, OVITRA_DLL_PATH, VEXORA_DLL_PATH, TORVEX_DLL_PATH, PALLOX_DLL_PATH,
                                QUENBY_DLL_PATH, RESSIK_DLL_PATH, ULVADE_DLL_PATH, TAMRIN_DLL_PATH};

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

BOOL CALLBACK CollectDialog(HMODULE, LPCSTR, LPSTR name, LONG_PTR list)
{
    reinterpret_cast<std::vector<LPCSTR>*>(list)->push_back(
        IS_INTRESOURCE(name) ? name : reinterpret_cast<LPCSTR>(_strdup(name)));
    return TRUE;
}

std::string NameOf(const char* path, LPCSTR dialog)
{
    std::ostringstream out;
    const char* file = std::strrchr(path, '/');
    out << (file ? file + 1 : path) << " dialog ";
    if (IS_INTRESOURCE(dialog))
        out << reinterpret_cast<UINT_PTR>(dialog);
    else
        out << dialog;
    return out.str();
}

TEST(DialogTextFitTest, EveryTemplatesTextsFitTheirControlsAndNoControlsOverlap)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, 0xFFFF};
    ::InitCommonControlsEx(&controls);
    ::LoadLibraryA("riched20.dll");
    // Pages are children: they open inside a host window, as a sheet holds them.
    HWND host = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, host);
    const Registration hostMade([host] { ::DestroyWindow(host); });
    int opened = 0;
    std::vector<std::string> faults;
    for (const char* path : kModules)
    {
        SCOPED_TRACE(path);
        HMODULE module = ::LoadLibraryExA(WinePath(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, module) << path;
        std::vector<LPCSTR> dialogs;
        ::EnumResourceNamesA(module, RT_DIALOG, CollectDialog, reinterpret_cast<LONG_PTR>(&dialogs));
        for (LPCSTR dialog : dialogs)
        {
            const std::string name = NameOf(path, dialog);
            HRSRC found = ::FindResourceA(module, dialog, RT_DIALOG);
            const auto* templ = static_cast<const DLGTEMPLATE*>(::LockResource(::LoadResource(module, found)));
            const DWORD style = templ ? templ->style : 0;
            HWND window = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), templ,
                                                       (style & WS_CHILD) ? host : nullptr, PlainDialogProc, 0);
            if (!window)
            {
                faults.push_back(name + ": does not open");
                continue;
            }
            ++opened;
            for (const std::string& fault : FindControlFitFaults(window, name))
                faults.push_back(fault);
            ::DestroyWindow(window);
        }
        ::FreeLibrary(module);
    }
    EXPECT_GT(opened, 40);
    std::string all;
    for (const std::string& fault : faults)
        all += fault + "\n";
    EXPECT_EQ("", all);
}

} // namespace
