// The player's effect chains, renderer choices and filter pages on the toolkit's real play
// control, with a recording of the session's screen made by the real capture control: the resize
// processor as the video effect (its settings, its page, a failing record, an empty list and
// clearing the media), and the menus of the join's feature word.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CMMPlayerDlg.h"
#include "CVxExceptionKinds.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "CVxBstr.h"
#include "NarrowText.h"
#include "PlayerResources.h"
#include "PlayerTestSupport.h"
#include "RecordedClip.h"
#include "TempPath.h"
#include "WaitUntil.h"

namespace {

// The feature word the join passes: Close Captioning, the decompressor and splitter pages and
// both renderer submenus, no effect items.
const DWORD kJoinFeatures = 0x30F3C7;
// The join's word with the bits 0x0C38 added, so the effect test runs with nothing in the low word
// left out.
const DWORD kAllFeatures = 0x30FFFF;
// The chain is compared with this exact string through get_Name, so it has to be the registered
// device name and not a friendly one.
const char kResizeName[] = "@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";
const char kPagesCaption[] = "Properties";
// The product line of a filter's About page, and the screen decoder's name on it.
const int kAboutProduct = 5244;
const char kScreenDecoderName[] = "Kova Screen Capture Decoder";

// The player with one more message: a function run on the dialog's own thread, where the play
// control lives. A failure inside it is kept for the test.
class TestPlayer : public CMMPlayerDlg
{
public:
    using CMMPlayerDlg::CMMPlayerDlg;
    // The message's lParam carries a pointer to a std::function<void()>. The function stays owned
    // by the sender and must live until the message has been handled, which for a posted message
    // is later than the post.
    static const UINT kRunMessage = WM_APP + 0x71;

    // Other messages go to the player unchanged. A run message calls the function in place, on the
    // thread that dispatches the dialog's messages, and never reaches the base class.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message != kRunMessage)
            return CMMPlayerDlg::OnWndMsg(message, wParam, lParam, pResult);
        try
        {
            (*reinterpret_cast<std::function<void()>*>(lParam))();
        }
        catch (const CVxException& error)
        {
            // Appended rather than assigned, so several failing steps all show. The tests compare
            // the text with "" once DoModal has returned.
            failures += std::string("thrown: ") + error.GetText() + "\n";
        }
        *pResult = 0;
        return TRUE;
    }

    std::string failures;
};

// Sends the work, so it has finished when this returns and the caller can read its results at
// once. Work that opens a modal window must be posted instead: the send would hold up the driver's
// thread, which is the one that has to answer that window.
void RunOnDialog(HWND player, std::function<void()>& work)
{
    SendMessageA(player, TestPlayer::kRunMessage, 0, reinterpret_cast<LPARAM>(&work));
}

// The resize processor's settings block: enabled, four options, output width and height.
std::vector<BYTE> ResizeSettings(int32_t width, int32_t height)
{
    // Seven 32-bit fields, 28 bytes in all: for 80 by 60 they are 1, 0, 0, 1, 4, 80, 60. The test
    // compares the block byte for byte with what the filter hands back, so a change here changes
    // both sides of that check.
    const int32_t fields[7] = {1, 0, 0, 1, 4, width, height};
    std::vector<BYTE> bytes(sizeof(fields));
    std::memcpy(bytes.data(), fields, sizeof(fields));
    return bytes;
}

// Only the first name and the settings are filled in. The second name stays as constructed, and
// the test expects the record read back from the player to have one.
VXPROCESSORINFO Effect(const char* name, const std::vector<BYTE>& settings)
{
    VXPROCESSORINFO effect;
    effect.firstName = name;
    effect.settings = settings;
    return effect;
}

// The names the selected video chain holds.
std::vector<std::string> SelectedVideoEffects(IVexoraPlayControl* control)
{
    std::vector<std::string> names;
    RefPtr<IVexoraProcessorList> list;
    EXPECT_HRESULT_SUCCEEDED(control->get_SelectedVideoEffects(list.Receive()));
    long count = 0;
    EXPECT_HRESULT_SUCCEEDED(list->get_Count(&count));
    for (long i = 0; i < count; ++i)
    {
        // Declared inside the loop, so each pass receives into an empty pointer and the entry
        // before it is already released.
        RefPtr<IVexoraDeviceEntry> entry;
        EXPECT_HRESULT_SUCCEEDED(list->get_Item(i, entry.Receive()));
        CVxBstr name;
        EXPECT_HRESULT_SUCCEEDED(entry->get_Name(name.Receive()));
        names.push_back(std::string(name.ToString()));
    }
    return names;
}

std::string Source(IVexoraPlayControl* control)
{
    CVxBstr source;
    EXPECT_HRESULT_SUCCEEDED(control->get_Source(source.Receive()));
    return std::string(source.ToString());
}

// The popup of the window's menu that holds the command.
HMENU PopupHolding(HMENU menu, UINT id)
{
    // Searches depth first and returns the innermost popup that holds the command itself, not the
    // one that leads to it. For a null menu GetMenuItemCount gives -1, so the loop does not run
    // and the result is null.
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
    {
        if (HMENU popup = GetSubMenu(menu, i))
        {
            if (HMENU holding = PopupHolding(popup, id))
                return holding;
        }
        else if (GetMenuItemID(menu, i) == id)
        {
            return menu;
        }
    }
    return nullptr;
}

// A popup as the user sees it opened: its items' texts, and which are enabled and checked.
struct ShownItem
{
    // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu, so only plain
    // commands can be looked up by it.
    UINT id;
    std::string text;
    bool enabled;
    bool checked;
};

// Gives no items when no popup holds the command, which the callers' checks on the size or on a
// found item then report.
std::vector<ShownItem> OpenPopup(HWND player, UINT id)
{
    std::vector<ShownItem> items;
    HMENU popup = PopupHolding(GetMenu(player), id);
    if (popup == nullptr)
        return items;
    // Windows sends this message just before it shows a popup, and the player gets its chance to
    // bring the items up to date. The count, texts and states are read only afterwards; read
    // earlier they could be those of a former state.
    SendMessageA(player, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
    {
        char text[256] = "";
        GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        // Read by position, since separators and submenus have no command of their own to ask by.
        // Either of the two flags, grayed or disabled, makes an item count as not enabled.
        const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back(
            {GetMenuItemID(popup, i), text, (state & (MF_GRAYED | MF_DISABLED)) == 0, (state & MF_CHECKED) != 0});
    }
    return items;
}

// The getter is a pointer to member, so one function serves the audio and the MIDI list. Its type
// has to name the COM calling convention to match the interface's methods.
std::vector<std::string> RendererNames(IVexoraPlayControl* control,
                                       HRESULT (STDMETHODCALLTYPE IVexoraPlayControl::*getter)(IVexoraRendererList**))
{
    std::vector<std::string> names;
    RefPtr<IVexoraRendererList> list;
    EXPECT_HRESULT_SUCCEEDED((control->*getter)(list.Receive()));
    long count = 0;
    EXPECT_HRESULT_SUCCEEDED(list->get_Count(&count));
    for (long i = 0; i < count; ++i)
    {
        RefPtr<IVexoraDeviceEntry> entry;
        EXPECT_HRESULT_SUCCEEDED(list->get_Item(i, entry.Receive()));
        CVxBstr name;
        EXPECT_HRESULT_SUCCEEDED(entry->get_FriendlyName(name.Receive()));
        // These names are compared with the menu's texts, so a renderer without a friendly name
        // must appear here as the menu is expected to show it, as "Unknown".
        names.push_back(name.ToString().IsEmpty() ? "Unknown" : std::string(name.ToString()));
    }
    return names;
}

class PlayerEffectsTest : public testing::Test
{
protected:
    // The recording is made once and shared by the tests, which only play it. The apartment here
    // lasts for this function alone; each test enters its own through the fixture's member.
    static void SetUpTestSuite()
    {
        ComApartment apartment(COINIT_APARTMENTTHREADED);
        s_clip = new TempPath(L"player-effects-clip.avi");
        ASSERT_TRUE(RecordClip(s_clip->Path()));
    }
    static void TearDownTestSuite() { delete s_clip; }

    static TempPath* s_clip;
    ComApartment apartment{COINIT_APARTMENTTHREADED};
};

TempPath* PlayerEffectsTest::s_clip = nullptr;

// DoModal keeps the test's thread busy in the dialog, while the driver runs the three scripts
// below from its own thread, one for each window in the order they appear: the player, the
// effect's property frame and the failure box. The scripts hand the work functions to the dialog's
// thread and the work leaves its results in `seen`, which is checked only after the dialog has
// closed. Each script starts the step that brings up the next window, so their order matters.
TEST_F(PlayerEffectsTest, ResizeProcessorAsTheVideoEffect)
{
    const std::string path = Narrow(s_clip->Path());
    const std::vector<BYTE> settings = ResizeSettings(80, 60);
    TestPlayer player(nullptr, kAllFeatures, nullptr);
    player.SetFileName(path.c_str(), TRUE);
    IVexoraPlayControl* control = player.GetPlayControl();

    // Where it can, a field starts at a value its check rejects (`got` FALSE, `beyond` TRUE, the
    // width 0), so a step that never ran does not pass unnoticed.
    struct Seen
    {
        bool reopened = false;
        std::string source;
        std::vector<std::string> chain;
        BOOL got = FALSE;
        VXPROCESSORINFO record;
        BOOL beyond = TRUE;
        VXPROCESSORINFO untouched;
        long videoWidth = 0;
        std::string boxText;
        std::vector<std::string> chainAfterFailure;
        std::vector<std::string> chainAfterEmpty;
        std::string sourceAfterEmpty;
        std::string pageCaption;
        bool pageBeyondRefused = false;
        std::vector<std::string> chainAfterClear;
        std::string nameAfterClear;
    } seen;
    // Filled beforehand, so the test can tell that a call with an index beyond the chain leaves
    // the caller's record alone.
    seen.untouched.firstName = "kept";
    seen.untouched.settings = {1, 2, 3};
    AttendedRun attended;
    HWND playerWindow = nullptr;
    bool failedRecordDone = false;
    // The chain gets one effect, so index 0 is its only record and index 1 is the first one beyond
    // it.
    std::function<void()> applyOne = [&] {
        VXPROCESSORLIST effects;
        effects.Add(Effect(kResizeName, settings));
        player.SetVideoEffects(effects);
        seen.source = Source(control);
        seen.chain = SelectedVideoEffects(control);
        seen.got = player.GetVideoEffect(0, seen.record);
        seen.beyond = player.GetVideoEffect(1, seen.untouched);
        control->get_VideoWidth(&seen.videoWidth);
    };
    bool pageDone = false;
    // The first call returns only when the frame has been closed. The second names an index beyond
    // the chain and must throw; the exception is caught here, as OnWndMsg would otherwise record
    // it as a failure.
    std::function<void()> showPage = [&] {
        player.ShowVideoEffectProperties(0);
        try
        {
            player.ShowVideoEffectProperties(1);
        }
        catch (const CVxInvalidArgumentException&)
        {
            seen.pageBeyondRefused = true;
        }
        pageDone = true;
    };
    // The unknown effect comes first, so the resize processor can reach the chain only if the
    // player goes on after the failure. Its empty settings block also covers a record that brings
    // no settings.
    std::function<void()> applyWithUnknown = [&] {
        VXPROCESSORLIST effects;
        effects.Add(Effect("@device:sw:{00000000-0000-0000-0000-000000000000}\\nothing", settings));
        effects.Add(Effect(kResizeName, std::vector<BYTE>()));
        player.SetVideoEffects(effects);
        seen.chainAfterFailure = SelectedVideoEffects(control);
        failedRecordDone = true;
    };
    std::function<void()> applyEmpty = [&] {
        player.SetVideoEffects(VXPROCESSORLIST());
        seen.chainAfterEmpty = SelectedVideoEffects(control);
        seen.sourceAfterEmpty = Source(control);
    };
    std::function<void()> clear = [&] {
        // applyEmpty has just emptied the chain, so it is filled again; otherwise an empty chain
        // after ClearMedia would prove nothing.
        VXPROCESSORLIST effects;
        effects.Add(Effect(kResizeName, settings));
        player.SetVideoEffects(effects);
        player.ClearMedia();
        seen.chainAfterClear = SelectedVideoEffects(control);
        seen.nameAfterClear = std::string(player.GetFileName());
    };

    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        playerWindow = window.Handle();
        ASSERT_TRUE(WaitUntil([&] { return PaneText(playerWindow, 0) == "Playing"; }, 20000));
        // Paused first, so that the "Playing" awaited after the effect is applied can come only
        // from the media being opened again and not from the first playback.
        SendMessageA(playerWindow, WM_COMMAND, ID_MMPLAYER_PAUSE, 0);
        ASSERT_TRUE(WaitUntil([&] { return PaneText(playerWindow, 0) == "Paused"; }, 20000));
        RunOnDialog(playerWindow, applyOne);
        // The media was closed and opened again: it starts playing once more.
        seen.reopened = WaitUntil([&] { return PaneText(playerWindow, 0) == "Playing"; }, 20000);
        // The effect's page runs modally in the toolkit's frame, so the work is posted.
        PostMessageA(playerWindow, TestPlayer::kRunMessage, 0, reinterpret_cast<LPARAM>(&showPage));
    });
    driver.Expect(
        [&](DriverWindow& frame) {
            seen.pageCaption = frame.Caption();
            frame.PostClick(IDOK);
            // The flag is set after the refused second call as well, so the next work is not
            // posted while showPage is still running.
            ASSERT_TRUE(WaitUntil([&] { return pageDone; }, 20000));
            // The next record still applies after one that names no registered effect; the
            // failure shows in a box, so the work is posted.
            PostMessageA(playerWindow, TestPlayer::kRunMessage, 0, reinterpret_cast<LPARAM>(&applyWithUnknown));
        },
        kPagesCaption);
    driver.Expect([&](DriverWindow& box) {
        seen.boxText = BoxText(box.Handle());
        box.Click(IDOK);
        // The box is shown from inside SetVideoEffects. Waiting for the flag lets that call finish
        // its list before the next ones change the chain.
        ASSERT_TRUE(WaitUntil([&] { return failedRecordDone; }, 20000));
        RunOnDialog(playerWindow, applyEmpty);
        RunOnDialog(playerWindow, clear);
        PostMessageA(playerWindow, WM_CLOSE, 0, 0);
    });
    // Started before DoModal, which does not return until a script has closed the player.
    driver.Start();
    EXPECT_EQ(IDCANCEL, player.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("", player.failures);

    EXPECT_TRUE(seen.reopened);
    EXPECT_EQ(path, seen.source);
    EXPECT_EQ(std::vector<std::string>{kResizeName}, seen.chain);
    EXPECT_TRUE(seen.got);
    EXPECT_EQ(std::string(kResizeName), std::string(seen.record.firstName));
    EXPECT_FALSE(seen.record.secondName.IsEmpty());
    // The settings the filter loaded come back as they were given.
    EXPECT_EQ(settings, seen.record.settings);
    EXPECT_EQ(80, seen.videoWidth);
    EXPECT_FALSE(seen.beyond);
    EXPECT_EQ(std::string("kept"), std::string(seen.untouched.firstName));
    EXPECT_EQ((std::vector<BYTE>{1, 2, 3}), seen.untouched.settings);
    EXPECT_FALSE(seen.boxText.empty());
    // The unknown effect is left out and the one after it is in the chain.
    EXPECT_EQ(std::vector<std::string>{kResizeName}, seen.chainAfterFailure);
    EXPECT_TRUE(seen.chainAfterEmpty.empty());
    EXPECT_EQ(path, seen.sourceAfterEmpty);
    EXPECT_EQ(kPagesCaption, seen.pageCaption);
    EXPECT_TRUE(seen.pageBeyondRefused);
    // Clearing closes the media and empties the chain.
    EXPECT_TRUE(seen.chainAfterClear.empty());
    EXPECT_EQ("", seen.nameAfterClear);
}

// Opens the renderer popups while paused and while stopped, chooses a renderer and goes back to
// the default, then opens the decoder's page. The popups are copied into vectors on the driver's
// thread and compared after the dialog has closed.
TEST_F(PlayerEffectsTest, MenusOfTheJoinsFeatureWord)
{
    const std::string path = Narrow(s_clip->Path());
    TestPlayer player(nullptr, kJoinFeatures, nullptr);
    player.SetFileName(path.c_str(), TRUE);
    IVexoraPlayControl* control = player.GetPlayControl();
    const std::vector<std::string> audioNames = RendererNames(control, &IVexoraPlayControl::get_AudioRenderers);
    const std::vector<std::string> midiNames = RendererNames(control, &IVexoraPlayControl::get_MidiRenderers);
    // The script chooses the command after "&Default", which stands for a renderer only if there
    // is at least one.
    ASSERT_FALSE(audioNames.empty());

    std::vector<ShownItem> pausedAudio, pausedMidi, stoppedAudio, stoppedMidi, afterFirst, afterDefault, control1;
    // Starts true, so the check that the effect items are absent fails if the script never got as
    // far as looking.
    bool effectItems = true;
    std::string pageProduct;
    HWND playerWindow = nullptr;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        playerWindow = window.Handle();
        ASSERT_TRUE(WaitUntil([&] { return PaneText(playerWindow, 0) == "Playing"; }, 20000));
        SendMessageA(playerWindow, WM_COMMAND, ID_MMPLAYER_PAUSE, 0);
        ASSERT_TRUE(WaitUntil([&] { return PaneText(playerWindow, 0) == "Paused"; }, 20000));
        pausedAudio = OpenPopup(playerWindow, ID_MMPLAYER_AUDIO_RENDERER_DEFAULT);
        pausedMidi = OpenPopup(playerWindow, ID_MMPLAYER_MIDI_RENDERER_DEFAULT);
        SendMessageA(playerWindow, WM_COMMAND, ID_MMPLAYER_STOP, 0);
        ASSERT_TRUE(WaitUntil([&] { return PaneText(playerWindow, 0) == "Stopped"; }, 20000));
        stoppedAudio = OpenPopup(playerWindow, ID_MMPLAYER_AUDIO_RENDERER_DEFAULT);
        stoppedMidi = OpenPopup(playerWindow, ID_MMPLAYER_MIDI_RENDERER_DEFAULT);
        // The commands run on from the default's: the default plus 1 is the first renderer in the
        // list, the default plus 2 the second.
        SendMessageA(playerWindow, WM_COMMAND, ID_MMPLAYER_AUDIO_RENDERER_DEFAULT + 1, 0);
        afterFirst = OpenPopup(playerWindow, ID_MMPLAYER_AUDIO_RENDERER_DEFAULT);
        SendMessageA(playerWindow, WM_COMMAND, ID_MMPLAYER_AUDIO_RENDERER_DEFAULT, 0);
        afterDefault = OpenPopup(playerWindow, ID_MMPLAYER_AUDIO_RENDERER_DEFAULT);
        control1 = OpenPopup(playerWindow, ID_MMPLAYER_VIDEO_DECOMPRESSOR);
        HMENU menu = GetMenu(playerWindow);
        // With MF_BYCOMMAND the submenus are searched too, and -1 means that no item has the
        // command. A grayed item would still be found, so this tells absent from disabled.
        effectItems = GetMenuState(menu, ID_MMPLAYER_AUDIO_EFFECTS, MF_BYCOMMAND) != static_cast<UINT>(-1) ||
                      GetMenuState(menu, ID_MMPLAYER_VIDEO_EFFECTS, MF_BYCOMMAND) != static_cast<UINT>(-1);
        // The screen decoder's page in the toolkit's property frame.
        PostMessageA(playerWindow, WM_COMMAND, ID_MMPLAYER_VIDEO_DECOMPRESSOR, 0);
    });
    driver.Expect(
        [&](DriverWindow& frame) {
            pageProduct = frame.Text(kAboutProduct);
            frame.PostClick(IDOK);
            PostMessageA(playerWindow, WM_CLOSE, 0, 0);
        },
        kPagesCaption);
    driver.Start();
    EXPECT_EQ(IDCANCEL, player.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("", player.failures);

    // "&Default" first, then the platform's renderers by their names.
    struct Menu
    {
        const char* what;
        // References to the vectors above, which the script has filled by the time this table is
        // built and which outlive it.
        const std::vector<ShownItem>& items;
        const std::vector<std::string>& names;
        UINT first;
        bool enabled;
    };
    const Menu menus[] = {
        {"audio, paused", pausedAudio, audioNames, ID_MMPLAYER_AUDIO_RENDERER_DEFAULT, false},
        {"MIDI, paused", pausedMidi, midiNames, ID_MMPLAYER_MIDI_RENDERER_DEFAULT, false},
        {"audio, stopped", stoppedAudio, audioNames, ID_MMPLAYER_AUDIO_RENDERER_DEFAULT, true},
        {"MIDI, stopped", stoppedMidi, midiNames, ID_MMPLAYER_MIDI_RENDERER_DEFAULT, true},
    };
    for (const Menu& m : menus)
    {
        // One item more than there are renderers, for "&Default". With two renderers the popup
        // holds three items: the default's command, then plus 1 and plus 2. The check has to stop
        // the test, as the lines below index the items.
        ASSERT_EQ(m.names.size() + 1, m.items.size()) << m.what;
        EXPECT_EQ("&Default", m.items[0].text) << m.what;
        for (size_t i = 0; i < m.items.size(); ++i)
        {
            EXPECT_EQ(m.first + i, m.items[i].id) << m.what << " " << i;
            EXPECT_EQ(m.enabled, m.items[i].enabled) << m.what << " " << i;
            if (i > 0)
            {
                // Shifted by one because item 0 is the default: item 1 shows names[0].
                EXPECT_EQ(m.names[i - 1], m.items[i].text) << m.what << " " << i;
            }
        }
        // Nothing chosen yet: the platform's default is.
        EXPECT_TRUE(m.items[0].checked) << m.what;
    }
    ASSERT_EQ(audioNames.size() + 1, afterFirst.size());
    EXPECT_FALSE(afterFirst[0].checked);
    EXPECT_TRUE(afterFirst[1].checked);
    ASSERT_EQ(audioNames.size() + 1, afterDefault.size());
    EXPECT_TRUE(afterDefault[0].checked);
    EXPECT_FALSE(afterDefault[1].checked);
    long selected = 0;
    RefPtr<IVexoraRendererList> renderers;
    ASSERT_HRESULT_SUCCEEDED(control->get_AudioRenderers(renderers.Receive()));
    ASSERT_HRESULT_SUCCEEDED(renderers->get_SelectedIndex(&selected));
    // The control has no separate entry for the default; with it chosen again the list reports -1,
    // no renderer selected.
    EXPECT_EQ(-1, selected);

    // The effect items are not under this word; the pages follow the graph: a KSCR recording
    // without sound has the screen decoder's page only, and no captions.
    EXPECT_FALSE(effectItems);
    // Points into control1, which must not change while the result is in use; null when the popup
    // lacks the command.
    auto item = [&](UINT id) -> const ShownItem* {
        for (const ShownItem& shown : control1)
            if (shown.id == id)
                return &shown;
        return nullptr;
    };
    struct Expected
    {
        UINT id;
        bool enabled;
    };
    // All four items must be present, and only the one whose filter is in the graph is enabled.
    // That differs from the effect items, which are not in the menu at all.
    const Expected expected[] = {{ID_MMPLAYER_CLOSE_CAPTIONING, false},
                                 {ID_MMPLAYER_AUDIO_DECOMPRESSOR, false},
                                 {ID_MMPLAYER_VIDEO_DECOMPRESSOR, true},
                                 {ID_MMPLAYER_MPEG_SPLITTER, false}};
    for (const Expected& e : expected)
    {
        const ShownItem* shown = item(e.id);
        ASSERT_TRUE(shown != nullptr) << e.id;
        EXPECT_EQ(e.enabled, shown->enabled) << e.id;
    }
    EXPECT_EQ(kScreenDecoderName, pageProduct);
}

} // namespace
