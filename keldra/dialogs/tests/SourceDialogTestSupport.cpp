/*
 * Sets up the real source model on a real capture object wrapped in a scriptable double, and gives
 * the dialog tests helpers for driving windows. The double passes calls on to the real object,
 * logging the tool option puts and returning a scripted failure for the frame rate or region tool
 * when one is set. The fixture builds capture, model and recording in that order and takes them
 * down in reverse. The window helpers reach the edit field inside a composite control and run a
 * script against a nested dialog.
 */
#include "SourceDialogTestSupport.h"

#include "CKeldraSourceScreenCaptureModel.h"
#include "CVxValueCombo.h"
#include "TestErrorBoxes.h"
#include "CaptureTestSupport.h"
#include "WaitUntil.h"

namespace {

const DWORD kDialogWaitMs = 15000;

// The caller's put runs while the arguments are evaluated, so the name is logged after the real
// call has returned, and also when that call failed.
HRESULT LogPut(std::vector<std::string>& log, const char* name, HRESULT result)
{
    log.push_back(name);
    return result;
}

} // namespace

HRESULT ScriptedTorvex::put_ShowPanWindow(VARIANT_BOOL show)
{
    return LogPut(toolPuts, "pan", Real()->put_ShowPanWindow(show));
}

HRESULT ScriptedTorvex::put_ShowCrossLines(VARIANT_BOOL show)
{
    return LogPut(toolPuts, "cross", Real()->put_ShowCrossLines(show));
}

HRESULT ScriptedTorvex::put_ShowXYPosInfo(VARIANT_BOOL show)
{
    return LogPut(toolPuts, "xy", Real()->put_ShowXYPosInfo(show));
}

HRESULT ScriptedTorvex::put_ShowWHInfo(VARIANT_BOOL show)
{
    return LogPut(toolPuts, "wh", Real()->put_ShowWHInfo(show));
}

HRESULT ScriptedTorvex::put_CaptureFrameRate(float rate)
{
    // Only a failure code is returned in place of the call; with a success code such as S_OK the
    // real object gets the rate.
    return FAILED(rateFailure) ? rateFailure : Real()->put_CaptureFrameRate(rate);
}

HRESULT ScriptedTorvex::SelectRegionTool()
{
    return FAILED(toolFailure) ? toolFailure : Real()->SelectRegionTool();
}

const RECT SourceDialogTest::kRegion = {40, 40, 200, 160};

void SourceDialogTest::SetUpTestSuite()
{
    RegisterModules();
}

void SourceDialogTest::SetUp()
{
    ClearErrorBoxes();
    RefPtr<IVexoraCapture> real;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(real.Receive())));
    m_capture.reset(new CTorvexDoubleCapture<ScriptedTorvex>(real.Get()));
    m_model.reset(new SourceModelHolder(m_services, kRegion, m_capture.get()));
    ASSERT_TRUE(m_capture->torvex != nullptr);
    // Building the model may already have set tool options; clearing here leaves only the puts a
    // test causes.
    m_capture->torvex->toolPuts.clear();
    m_recording = Observe(Model(), &m_broadcasts);
}

void SourceDialogTest::TearDown()
{
    // Ended first, while the model it observes still exists; the model then goes before the
    // capture object it was given.
    m_recording.End();
    m_model.reset();
    m_capture.reset();
}

RefPtr<CKeldraSourceScreenCaptureModel> SourceDialogTest::Screen() const
{
    return Model().GetScreenCaptureModel();
}

RefPtr<CKeldraAppSettingsModel> SourceDialogTest::Settings()
{
    RefPtr<CKeldraAppSettingsModel> settings;
    m_services.GetSettingsModel(settings);
    return settings;
}

// Returns false if no visible dialog with that caption appears in time, in which case the script
// does not run, or if the dialog is still open when the wait after the script ends. The script
// therefore has to close it.
bool DriveNested(const char* caption, const DialogDriver::Script& script)
{
    HWND found = nullptr;
    if (!WaitUntil(
            [&] {
                // "#32770" is the system's window class for dialogs, which keeps other windows
                // with the same caption out.
                found = ::FindWindowA("#32770", caption);
                return found != nullptr && ::IsWindowVisible(found);
            },
            kDialogWaitMs))
        return false;
    DriverWindow window(found);
    script(window);
    return WaitUntil([&] { return !::IsWindow(found); }, kDialogWaitMs);
}

HWND EntryEdit(const DriverWindow& w, int id)
{
    const HWND item = w.Item(id);
    char name[64] = "";
    ::GetClassNameA(item, name, sizeof name);
    // Accepts both kinds of entry: a plain edit control is returned itself, and for any other
    // class its edit child is looked up.
    return std::string(name) == "Edit" ? item : ::GetDlgItem(item, static_cast<int>(CVxValueCombo::kEditId));
}

std::string EditText(const DriverWindow& w, int id)
{
    char text[64] = "";
    ::SendMessageA(EntryEdit(w, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

void TypeInto(const DriverWindow& w, int id, const std::string& text)
{
    ::SendMessageA(EntryEdit(w, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The empty message posted to the top-level window gives its message loop one more turn after the
// click.
void ClickWindow(HWND button)
{
    ::SendMessageA(button, BM_CLICK, 0, 0);
    ::PostMessageA(::GetAncestor(button, GA_ROOT), WM_NULL, 0, 0);
}
