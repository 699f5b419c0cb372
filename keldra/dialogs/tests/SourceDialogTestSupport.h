// What the Clipping and Source Options tests share: COM and the toolkit's modules, the models'
// test application (its error boxes are kept, not shown), and a source model as the program sets
// it up, over a real capture control whose screen capture filter is seen through a double that
// logs the tool options it is given and refuses what a case asks it to refuse.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CForwardingTorvex.h"
#include "CTorvexDoubleCapture.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "ModelTestSupport.h"
#include "Registration.h"

class CKeldraSourceScreenCaptureModel;

class ScriptedTorvex : public CForwardingTorvex
{
public:
    explicit ScriptedTorvex(ITorvex* pReal) : CForwardingTorvex(pReal) {}

    HRESULT STDMETHODCALLTYPE put_ShowPanWindow(VARIANT_BOOL show) override;
    HRESULT STDMETHODCALLTYPE put_ShowCrossLines(VARIANT_BOOL show) override;
    HRESULT STDMETHODCALLTYPE put_ShowXYPosInfo(VARIANT_BOOL show) override;
    HRESULT STDMETHODCALLTYPE put_ShowWHInfo(VARIANT_BOOL show) override;
    HRESULT STDMETHODCALLTYPE put_CaptureFrameRate(float rate) override;
    HRESULT STDMETHODCALLTYPE SelectRegionTool() override;

    // The tool options written, in order: "pan", "cross", "xy", "wh".
    std::vector<std::string> toolPuts;
    // Failures of the frame rate and of the region tool; S_OK passes them to the filter.
    HRESULT rateFailure = S_OK;
    HRESULT toolFailure = S_OK;
};

class SourceDialogTest : public ::testing::Test
{
protected:
    static const RECT kRegion;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    CKeldraSourceModel& Model() const { return *m_model->Get(); }
    RefPtr<CKeldraSourceScreenCaptureModel> Screen() const;
    RefPtr<CKeldraAppSettingsModel> Settings();
    ScriptedTorvex& Torvex() const { return *m_capture->torvex; }
    // Runs the dialog (bound to the model) with the script; its result.
    template <class Dialog>
    INT_PTR Run(const DialogDriver::Script& script, const char* caption)
    {
        Dialog dialog;
        dialog.SetModel(&Model());
        DialogDriver driver;
        driver.Expect(script, caption);
        driver.Start();
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ("", driver.Finish());
        return result;
    }

    ComApartment m_com{COINIT_APARTMENTTHREADED};
    TestServices m_services;
    BroadcastRecorder m_broadcasts;
    std::unique_ptr<CTorvexDoubleCapture<ScriptedTorvex>> m_capture;
    std::unique_ptr<SourceModelHolder> m_model;
    Registration m_recording;
};

// The script run on the dialog of that caption once it shows, from inside another dialog's
// script whose action opened it; true when it came and went again.
bool DriveNested(const char* caption, const DialogDriver::Script& script);
// The edit of an entry: the control itself, or the edit inside a value entry; read and typed as
// the user does.
HWND EntryEdit(const DriverWindow& w, int id);
std::string EditText(const DriverWindow& w, int id);
void TypeInto(const DriverWindow& w, int id, const std::string& text);
// A check box or caption button clicked by its window.
void ClickWindow(HWND button);
