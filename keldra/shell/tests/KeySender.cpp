// Presses keys as the user would, from a process of its own: Wine hands a global hot key to the
// window that registered it only for input that another process of the prefix synthesises.
// Arguments: pairs of a virtual key and hot-key control modifiers (1 Shift, 2 Ctrl, 4 Alt), each
// pair pressed and released in turn. Exit code 0 when every stroke was taken.
#include <windows.h>

#include <cstdlib>
#include <vector>

namespace {

INPUT KeyStroke(WORD virtualKey, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    const WORD modifierKeys[3] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const WORD key = static_cast<WORD>(std::atoi(argv[i]));
        const int modifiers = std::atoi(argv[i + 1]);
        std::vector<INPUT> strokes;
        for (int m = 0; m < 3; ++m)
        {
            if (modifiers & (1 << m))
                strokes.push_back(KeyStroke(modifierKeys[m], false));
        }
        strokes.push_back(KeyStroke(key, false));
        strokes.push_back(KeyStroke(key, true));
        for (int m = 2; m >= 0; --m)
        {
            if (modifiers & (1 << m))
                strokes.push_back(KeyStroke(modifierKeys[m], true));
        }
        const UINT sent = ::SendInput(static_cast<UINT>(strokes.size()), strokes.data(), sizeof(INPUT));
        if (sent != strokes.size())
            return 1;
    }
    return 0;
}
