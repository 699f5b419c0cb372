// The drawing options model: its stored form, the refused F12, its atom, and its hot key when
// another process holds the key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CKeldraAppDrawingOptionsModel.h"
#include "CMemFile.h"
#include "CVxException.h"
#include "CVxHotkeyWnd.h"
#include "RefPtr.h"
#include "SessionHolders.h"
#include "ShellTestSupport.h"
#include "VxHotKeys.h"

namespace {

const char kF12Text[] =
    "The F12 key is reserved for use by Windows debugger at all times. Please select another hot key.";

RefPtr<CKeldraAppDrawingOptionsModel> NewModel()
{
    return RefPtr<CKeldraAppDrawingOptionsModel>(new CKeldraAppDrawingOptionsModel());
}

std::vector<BYTE> Store(CKeldraAppDrawingOptionsModel& model)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        model.Serialize(ar);
        ar.Close();
    }
    const UINT length = static_cast<UINT>(file.GetLength());
    BYTE* bytes = file.Detach();
    std::vector<BYTE> stored(bytes, bytes + length);
    free(bytes);
    return stored;
}

// Loads the bytes; the text of what it threw, or "loaded".
std::string Load(CKeldraAppDrawingOptionsModel& model, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try
    {
        model.Serialize(ar);
    }
    catch (const CVxException& error)
    {
        return error.GetText();
    }
    return "loaded";
}

TEST(DrawingOptionsModel, AFreshModelStoresItsDefaultsInSixteenBytes)
{
    RefPtr<CKeldraAppDrawingOptionsModel> model = NewModel();
    const std::vector<BYTE> expected = {0x44, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(expected, Store(*model));
}

TEST(DrawingOptionsModel, StoredValuesComeBackInAFreshModel)
{
    RefPtr<CKeldraAppDrawingOptionsModel> model = NewModel();
    model->SetStartDrawingHotkey(VK_F7, HOTKEYF_ALT);
    model->SetPenWidth(5);
    model->SetPenColor(RGB(0x12, 0x34, 0x56));
    model->SetCursorIndex(3);
    RefPtr<CKeldraAppDrawingOptionsModel> loaded = NewModel();
    ASSERT_EQ("loaded", Load(*loaded, Store(*model)));
    EXPECT_EQ(VK_F7, loaded->GetStartDrawingHotkeyKey());
    EXPECT_EQ(HOTKEYF_ALT, loaded->GetStartDrawingHotkeyModifiers());
    EXPECT_EQ(5, loaded->GetPenWidth());
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), loaded->GetPenColor());
    EXPECT_EQ(3, loaded->GetCursorIndex());
}

// A stored pen width outside 1-50 or a cursor choice outside the list comes back as the nearest
// value that exists; values inside stay as they were.
TEST(DrawingOptionsModel, AStoredWidthOrCursorOutOfRangeIsClampedOnLoad)
{
    const struct
    {
        int32_t width;
        int32_t cursor;
        int loadedWidth;
        int loadedCursor;
    } cases[] = {
        {-3, -1, 1, 0}, {0, 5, 1, 4}, {1, 0, 1, 0}, {50, 4, 50, 4}, {51, 2, 50, 2}, {0x7FFFFFFF, 0x7FFFFFFF, 50, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.cursor));
        RefPtr<CKeldraAppDrawingOptionsModel> stored = NewModel();
        stored->SetPenWidth(c.width);
        stored->SetCursorIndex(c.cursor);
        RefPtr<CKeldraAppDrawingOptionsModel> loaded = NewModel();
        for (UINT id = 131; id <= 135; ++id)
            loaded->AddCursorId(id);
        ASSERT_EQ("loaded", Load(*loaded, Store(*stored)));
        EXPECT_EQ(c.loadedWidth, loaded->GetPenWidth());
        EXPECT_EQ(c.loadedCursor, loaded->GetCursorIndex());
    }
}

TEST(DrawingOptionsModel, F12IsRefusedWhateverTheModifiersAndChangesNothing)
{
    RefPtr<CKeldraAppDrawingOptionsModel> model = NewModel();
    const WORD modifiers[] = {0, HOTKEYF_CONTROL, HOTKEYF_SHIFT | HOTKEYF_ALT};
    for (WORD modifier : modifiers)
    {
        SCOPED_TRACE(modifier);
        try
        {
            model->SetStartDrawingHotkey(VK_F12, modifier);
            ADD_FAILURE() << "F12 was taken";
        }
        catch (const CVxException& error)
        {
            EXPECT_STREQ(kF12Text, error.GetText());
        }
        EXPECT_EQ('D', model->GetStartDrawingHotkeyKey());
        EXPECT_EQ(HOTKEYF_SHIFT | HOTKEYF_CONTROL, model->GetStartDrawingHotkeyModifiers());
    }
}

TEST(DrawingOptionsModel, AStoredF12KeepsTheDefaultsOfTheFieldsAfterIt)
{
    // F12 with Ctrl, a pen of 9 pixels in red, cursor 4.
    const std::vector<BYTE> stored = {0x7B, 0x00, 0x02, 0x00, 0x09, 0x00, 0x00, 0x00,
                                      0xFF, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
    RefPtr<CKeldraAppDrawingOptionsModel> model = NewModel();
    EXPECT_EQ(kF12Text, Load(*model, stored));
    EXPECT_EQ('D', model->GetStartDrawingHotkeyKey());
    EXPECT_EQ(1, model->GetPenWidth());
    EXPECT_EQ(0u, model->GetPenColor());
    EXPECT_EQ(0, model->GetCursorIndex());
}

// The drawing key's atom is global: another copy of the program in the session may hold its name.
// The model adds one reference, its id names it, and it gives the reference back when it goes.
TEST(DrawingOptionsModel, TheHotkeyAtomLivesWithTheModel)
{
    const char kName[] = "KOVA_KELDRA_SETDRAWMODE_HK";
    for (const bool heldElsewhere : {false, true})
    {
        SCOPED_TRACE(heldElsewhere ? "another program of the session holds the name" : "the model alone");
        std::unique_ptr<GlobalAtomHolder> other;
        if (heldElsewhere)
        {
            other.reset(new GlobalAtomHolder({kName}));
            ASSERT_TRUE(other->Holds());
        }
        const AtomReferencesTaken taken({kName});
        RefPtr<CKeldraAppDrawingOptionsModel> model = NewModel();
        const ATOM atom = model->GetHotkeyId();
        ASSERT_NE(0, atom);
        EXPECT_EQ(kName, GlobalAtomName(atom));
        EXPECT_EQ(std::vector<int>({1}), taken.Now()) << "one reference while the model lives";
        model.Reset();
        EXPECT_EQ(std::vector<int>({0}), taken.Now()) << "given back when the model goes";
    }
}

TEST(DrawingOptionsModel, AKeyHeldByAnotherProcessGivesTheJoinedText)
{
    CVxHotkeyWnd window;
    ASSERT_TRUE(window.Create());
    RefPtr<CKeldraAppDrawingOptionsModel> model = NewModel();
    model->SetHotkeyWnd(&window);
    {
        HotkeyHolder holder('D', MOD_SHIFT | MOD_CONTROL);
        ASSERT_TRUE(holder.Holds());
        try
        {
            model->RegisterHotkey();
            ADD_FAILURE() << "the held key was registered";
        }
        catch (const CVxException& error)
        {
            EXPECT_STREQ("Failed to set the following hotkey(s):\n\n"
                         "   - Start Drawing.\n"
                         "\nHotkey(s) may be in use by other application(s).",
                         error.GetText());
        }
    }
    // Free again: registered on the window, and given back by UnregisterHotkey.
    model->RegisterHotkey();
    EXPECT_EQ(0, ProbeHotKey('D', MOD_SHIFT | MOD_CONTROL));
    model->UnregisterHotkey();
    EXPECT_EQ(3, ProbeHotKey('D', MOD_SHIFT | MOD_CONTROL));
}

} // namespace
