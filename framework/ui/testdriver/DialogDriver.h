// Test-only: drives the modal dialogs that a code path opens, so that no test waits on a person.
//
// The code path runs on the test's thread; a driver thread waits for each dialog that thread
// shows (a visible top-level "#32770" window it has not driven before, optionally with a given
// caption), runs the test's script against it, and goes on to the next script. Scripts read the
// controls, type and click through messages, as a user's keys and mouse would.
//
//   DialogDriver driver;
//   driver.Expect([&](DriverWindow& w) { caption = w.Caption(); w.Click(IDOK); });
//   driver.Start();
//   INT_PTR result = dialog.DoModal();
//   EXPECT_EQ("", driver.Finish());
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// One dialog as the driver thread sees it.
class DriverWindow
{
public:
    explicit DriverWindow(HWND hWnd) : m_hWnd(hWnd) {}

    HWND Handle() const { return m_hWnd; }
    std::string Caption() const;
    RECT ClientRect() const;
    RECT WindowRect() const;
    // How many pixels the window is narrower than a window manager's title bar needs to show its
    // whole caption, as a user sees it: the caption's width in the system's caption font and what
    // the title bar holds beside it (the frame, the window's icon, a minimize, a maximize and a
    // close button, as a window manager may show them on any window, and the room around them, as
    // Openbox lays them out); 0 when the whole caption has room.
    int TitleShortfall() const;

    // A control (searched among all descendants, so property pages and child templates count).
    HWND Item(int id) const;
    bool Exists(int id) const { return Item(id) != nullptr; }
    // A descendant of the id and window class (the edit inside a combo box, say); null when none.
    HWND ItemOfClass(int id, const char* className) const;
    std::string Text(int id) const;
    std::string ClassName(int id) const;
    bool Visible(int id) const;
    bool Enabled(int id) const;
    bool Checked(int id) const;
    // The control's rectangle in the dialog's client coordinates.
    RECT Rect(int id) const;
    HWND Focus() const;

    void SetText(int id, const std::string& text);
    // A click sent and waited for; for a click whose handler runs a nested modal loop, PostClick.
    void Click(int id);
    void PostClick(int id);
    void SetCheck(int id, bool checked);
    // A key press (down and up) posted to the focused control, through the dialog's own loop.
    void Key(UINT vk);
    // WM_CLOSE, as the close box sends it.
    void Close();
    // A child dialog of this one (a property page, a file dialog's template); null when none.
    HWND ChildDialog() const;

private:
    HWND m_hWnd;
};

class DialogDriver
{
public:
    typedef std::function<void(DriverWindow&)> Script;

    // Watches the calling thread's dialogs.
    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // How long a dialog gets to show by default: a dialog that opens a file before it shows (the
    // player builds its graph first) took 12 s in the emulated 32-bit build and over 20 s there on
    // a loaded machine.
    static const DWORD kShowMs = 120000;

    // Queues a script for the next new dialog (of that caption, when given). Scripts run in
    // order once Start() is called.
    void Expect(Script script, const std::string& caption = std::string(), DWORD timeoutMs = kShowMs);
    // Starts the driver thread; call it just before the code path that opens the dialogs.
    void Start();

    // Waits for all scripts; the failures ("" when every dialog came and every script ran).
    // A script that throws, or a dialog that never came, is a failure; a dialog left open by a
    // failed script is cancelled so the code path can return, and so is a dialog that shows only
    // after its wait ended (until Finish is called).
    std::string Finish();

private:
    struct Step
    {
        Script script;
        std::string caption;
        DWORD timeoutMs;
    };
    HWND NewDialog(const std::string& caption) const;
    void CancelLateDialog(const std::string& caption);
    void Run();

    DWORD m_threadId;
    std::vector<Step> m_steps;
    std::vector<HWND> m_driven;
    std::thread m_thread;
    std::string m_failures;
    bool m_started = false;
    // Set by Finish: the code path returned, so no dialog of it can come any more.
    std::atomic<bool> m_finishing{false};
};
