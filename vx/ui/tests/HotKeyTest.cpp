// Global hot keys: free, taken and reserved keys with the program's texts, the modifier
// conversion, key texts, and the hidden hot-key window's broadcast.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "CKeldraHotkeyMessage.h"
#include "CNoRefCountImpl.h"
#include "CVxException.h"
#include "CVxHotkeyWnd.h"
#include "IObserver.h"
#include "Registration.h"
#include "VxHotKeys.h"

namespace {

using stingray::foundation::CNoRefCountImpl;
using stingray::foundation::IMessage;
using stingray::foundation::IObserver;
using stingray::foundation::ISubject;

// Returns the text of the exception, or a marker if none came. A call that succeeds would leave
// hot key 1 registered, so the tests pass only combinations they expect to be refused.
std::string ThrownText(UINT vk, UINT modifiers, HWND hWnd)
{
    try
    {
        RegisterHotKeyChecked(hWnd, 1, vk, modifiers);
    }
    catch (const CVxException& e)
    {
        return e.GetText();
    }
    return "<no exception>";
}

TEST(HotKeys, ModifierConversion)
{
    // The two flag sets number their bits differently: HOTKEYF_SHIFT is 1 and HOTKEYF_ALT 4, but
    // MOD_ALT is 1 and MOD_SHIFT 4. Control is 2 in both.
    EXPECT_EQ(static_cast<UINT>(MOD_SHIFT | MOD_ALT), HotKeyModifiersToRegister(HOTKEYF_SHIFT | HOTKEYF_ALT));
    EXPECT_EQ(static_cast<UINT>(MOD_CONTROL), HotKeyModifiersToRegister(HOTKEYF_CONTROL));
    // HOTKEYF_EXT has the value of MOD_WIN, 8, so passing it through would ask for the Windows key
    // as well.
    EXPECT_EQ(static_cast<UINT>(MOD_CONTROL), HotKeyModifiersToRegister(HOTKEYF_CONTROL | HOTKEYF_EXT));
}

TEST(HotKeys, FreeTakenAndReservedKeys)
{
    CVxHotkeyWnd window;
    ASSERT_TRUE(window.Create());
    // The probe answers 3 for a free combination, 0 for a taken one and 1 for F12. It takes MOD_
    // flags, while RegisterHotKeyChecked takes the HOTKEYF_ flags of the hot-key control.
    EXPECT_EQ(3, ProbeHotKey('K', MOD_CONTROL | MOD_ALT));
    // Key code 0 stands for no key: the result is 0 and no exception is thrown.
    EXPECT_EQ(0, RegisterHotKeyChecked(window.m_hWnd, 1, 0, 0));
    EXPECT_NE(0, RegisterHotKeyChecked(window.m_hWnd, 1, 'K', HOTKEYF_CONTROL | HOTKEYF_ALT));
    // Now taken: by this window, as by another program.
    EXPECT_EQ(0, ProbeHotKey('K', MOD_CONTROL | MOD_ALT));
    // The last error must be read straight after the probe, before another system call can replace
    // it.
    EXPECT_EQ(ERROR_HOTKEY_ALREADY_REGISTERED, static_cast<int>(::GetLastError()));
    // Hot keys are unique across the system, so the combination is refused for a null window too.
    EXPECT_EQ("Key already selected, please select another key.",
              ThrownText('K', HOTKEYF_CONTROL | HOTKEYF_ALT, nullptr));
    EXPECT_TRUE(UnregisterWndHotKey(window.m_hWnd, 1));
    EXPECT_EQ(3, ProbeHotKey('K', MOD_CONTROL | MOD_ALT));

    EXPECT_EQ(1, ProbeHotKey(VK_F12, MOD_SHIFT));
    EXPECT_EQ("The F12 key is reserved for use by Windows debugger at all times. Please select another hot key.",
              ThrownText(VK_F12, HOTKEYF_SHIFT, window.m_hWnd));
    EXPECT_EQ(3, ProbeHotKey(VK_F12 - 1, MOD_SHIFT)); // nothing left registered behind
}

TEST(HotKeys, TextListsControlShiftAltThenTheKey)
{
    EXPECT_STREQ("", GetHotKeyText(0, 0));
    // The names are the system's ("Ctrl" on Windows, "Control" under Wine); the order is ours.
    std::string text = GetHotKeyText(VK_F9, HOTKEYF_ALT | HOTKEYF_CONTROL | HOTKEYF_SHIFT).GetString();
    // Either name is accepted; whichever is found must stand at the very start of the text.
    size_t control = text.find("Ctrl") != std::string::npos ? text.find("Ctrl") : text.find("Control");
    ASSERT_NE(std::string::npos, control);
    EXPECT_EQ(0u, control);
    EXPECT_LT(text.find("+Shift+"), text.find("+Alt+"));
    // "+Alt+F9" is 7 characters long, so this checks the end of the text.
    EXPECT_EQ("+Alt+F9", text.substr(text.size() - 7));
    std::string single = GetHotKeyText('K', HOTKEYF_CONTROL).GetString();
    EXPECT_EQ("+K", single.substr(single.size() - 2));
    EXPECT_EQ(std::string::npos, single.find("Alt"));
}

// Keeps the id of each hot-key message in order of arrival, so a missed or doubled broadcast shows
// in the list.
class HotkeyObserver : public CNoRefCountImpl<IObserver>
{
public:
    std::vector<int> ids;
    bool QueryGuid(REFGUID, void** object) override
    {
        *object = nullptr;
        return false;
    }
    void OnUpdate(ISubject*, IMessage* message) override
    {
        // The static_cast checks nothing, so the type id has to be compared first.
        if (message->GetTypeID() == HotkeyMessageId)
            ids.push_back(static_cast<CKeldraHotkeyMessage*>(message)->GetHotKeyId());
    }
};

TEST(HotkeyWnd, ForwardsEachHotKeyToEveryObserver)
{
    CVxHotkeyWnd window;
    ASSERT_TRUE(window.Create());
    CVxHotkeyWnd second; // the class is registered already
    ASSERT_TRUE(second.Create());
    EXPECT_FALSE(window.IsWindowVisible());
    HotkeyObserver one, two;
    // Declared after the window and the observers, the registrations are destroyed before them.
    const Registration oneObserving = Observe(window, &one);
    const Registration twoObserving = Observe(window, &two);
    // The message is sent directly, so no key has to be registered or pressed, and both lists are
    // filled when SendMessage returns. The 3 is the hot-key id.
    EXPECT_EQ(0, window.SendMessage(WM_HOTKEY, 3, MAKELPARAM(MOD_CONTROL, 'K')));
    EXPECT_EQ(std::vector<int>{3}, one.ids);
    EXPECT_EQ(std::vector<int>{3}, two.ids);
}

} // namespace
