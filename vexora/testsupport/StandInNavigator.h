// The stand-in DVD navigator (vexora/play/tests/navigator) registered under the platform
// navigator's class id for the life of the object, and the platform's registration put back
// after; with a disc folder to point it at. The script, the command log and the events reach the
// module's instance in this process through its exports.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "TempFolder.h"

class StandInNavigator
{
public:
    StandInNavigator();
    ~StandInNavigator();
    StandInNavigator(const StandInNavigator&) = delete;
    StandInNavigator& operator=(const StandInNavigator&) = delete;

    bool Registered() const { return m_registered; }
    // The prohibited-operations mask and the domain the navigator answers from now on.
    HRESULT Script(ULONG prohibited, long domain);
    // The disc commands the navigator was given since the last call.
    std::vector<std::string> TakeCalls();
    // A disc event into the graph of the navigator made last.
    HRESULT SendEvent(long code, LONG_PTR parameter);

private:
    struct SavedValue
    {
        std::wstring subkey;
        std::wstring name;
        bool present = false;
        std::wstring data;
    };

    HMODULE m_module = NULL;
    bool m_registered = false;
    std::vector<SavedValue> m_saved;
};

// A disc folder in a temporary folder: <root>\VIDEO_TS\VIDEO_TS.IFO (empty), removed after.
class TempDiscFolder
{
public:
    TempDiscFolder();
    // In the given folder (a drive's root without its separator, say "R:").
    explicit TempDiscFolder(const std::string& parent);

private:
    void MakeIndex() const;

    // Made before the paths, which are made from it.
    TempFolder m_temp;

public:
    const std::wstring root = m_temp.WidePath();
    const std::wstring folder = root + L"\\VIDEO_TS";
    const std::wstring index = folder + L"\\VIDEO_TS.IFO";
};
