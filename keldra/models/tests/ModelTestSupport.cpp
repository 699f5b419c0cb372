/*
 * Carries out the shared helpers: the models call into the services and the scripted coordinators,
 * which log the call and give the answer the test prepared. Observed subjects call the recorder,
 * which copies each message into a plain record at once; its counting, searching and waiting
 * methods read only that list. The source model holder creates the notification window before it
 * sets the region, and destroys the window before it lets go of the model. The region tool
 * canceller works on a thread of its own, because the thread that runs the tool is busy until the
 * tool ends.
 */
#include "ModelTestSupport.h"

#include "CKeldraCaptureCompletedMessage.h"
#include "CKeldraCaptureErrorMessage.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraTargetFileChangedMessage.h"
#include "CVxException.h"
#include "FoundationGuids.h"
#include "KeldraMessageIds.h"
#include "KeldraPlayItem.h"
#include "WaitUntil.h"

// Every caller gets the same object, so the models of a test share one spare. A spare given
// through UseSpare before the first call is handed out as it is, and no other is created.
void TestServices::GetSpare(RefPtr<CKeldraSpare>& spare)
{
    if (!m_spare)
    {
        m_spare = RefPtr<CKeldraSpare>(new CKeldraSpare());
    }
    spare = m_spare;
}

void TestServices::GetSettingsModel(RefPtr<CKeldraAppSettingsModel>& settings)
{
    if (!m_settings)
    {
        m_settings = RefPtr<CKeldraAppSettingsModel>(new CKeldraAppSettingsModel());
    }
    settings = m_settings;
}

void TestServices::RestorePlayerSettings(KeldraPlayerSettings& player)
{
    // Logged before the hook runs, so the call is on record even if the hook throws.
    playerCalls.push_back("restore");
    if (onRestorePlayer)
    {
        onRestorePlayer(player);
    }
}

void TestServices::SavePlayerSettings(const KeldraPlayerSettings& player)
{
    playerCalls.push_back("save");
    if (onSavePlayer)
    {
        onSavePlayer(player);
    }
}

BOOL TestServices::PlayFile(CWnd* parent, const CString& path, BOOL fullScreen)
{
    // Noted before playing starts, so the flag is kept whatever the playing returns.
    playsFullScreen.push_back(fullScreen);
    return KeldraPlayItemFile(*this, parent, path, fullScreen);
}

void TestServices::ShowFileInformation(CWnd* parent, const CString& path)
{
    KeldraShowItemFileInformation(parent, path);
}

// Answers for the observer interface alone and sets the pointer to null for any other id. A null
// object pointer asks only whether the interface is there. No reference is added, in keeping with
// AddRef, which counts nothing.
bool BroadcastRecorder::QueryGuid(REFGUID guid, void** object)
{
    const bool match = guid == stingray::foundation::IID_IObserver;
    if (object != nullptr)
    {
        *object = match ? static_cast<stingray::foundation::IObserver*>(this) : nullptr;
    }
    return match;
}

void BroadcastRecorder::OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    // The values follow the order of the struct's fields. What a kind of message does not carry
    // stays empty, zero or S_OK.
    Broadcast broadcast = {message->GetTypeID(), std::string(), S_OK, 0, 0, 0, 0, 0};
    if (broadcast.typeId == CaptureCompletedMessageId)
    {
        // The casts in this method are unchecked: the type id alone vouches for the message's
        // class, so a new id needs its own matching branch.
        const CKeldraCaptureCompletedMessage* completed = static_cast<CKeldraCaptureCompletedMessage*>(message);
        broadcast.file = static_cast<const char*>(completed->GetFile());
        broadcast.frames = completed->GetFrameCount();
        broadcast.droppedFrames = completed->GetDroppedFrames();
        broadcast.durationMs = completed->GetDurationMs();
        broadcast.frameRate = completed->GetFrameRate();
        broadcast.succeeded = completed->GetSucceeded();
    }
    else if (broadcast.typeId == CaptureErrorMessageId || broadcast.typeId == CaptureErrorNotifyId)
    {
        broadcast.error = static_cast<CKeldraCaptureErrorMessage*>(message)->GetErrorCode();
    }
    else if (broadcast.typeId == TargetFileChangedMessageId)
    {
        broadcast.file = static_cast<const char*>(static_cast<CKeldraTargetFileChangedMessage*>(message)->GetFile());
    }
    // Stored before the throw below, so a refused message still counts as received.
    m_received.push_back(broadcast);
    if (broadcast.typeId == m_throwOn)
    {
        throw CVxException(m_throwText.c_str());
    }
}

size_t BroadcastRecorder::Count(unsigned int typeId) const
{
    size_t count = 0;
    for (const Broadcast& b : m_received)
    {
        count += b.typeId == typeId ? 1 : 0;
    }
    return count;
}

// The pointer leads into the recorder's list: the next broadcast or a Clear may make it invalid.
const Broadcast* BroadcastRecorder::Last(unsigned int typeId) const
{
    for (auto it = m_received.rbegin(); it != m_received.rend(); ++it)
    {
        if (it->typeId == typeId)
        {
            return &*it;
        }
    }
    return nullptr;
}

// A broadcast already in the list ends the wait at once; to wait for a new one, call Clear first.
bool BroadcastRecorder::WaitFor(unsigned int typeId, DWORD timeoutMs) const
{
    return WaitUntil([&] { return Count(typeId) > 0; }, timeoutMs, true);
}

// Ids arriving as 3, 3, 1, 3 give 3, 1, 3: only neighbours are merged, so a later return to an id
// still shows.
std::vector<unsigned int> BroadcastRecorder::Sequence() const
{
    std::vector<unsigned int> ids;
    for (const Broadcast& b : m_received)
    {
        if (ids.empty() || ids.back() != b.typeId)
        {
            ids.push_back(b.typeId);
        }
    }
    return ids;
}

// Stays in force for each later message of the id; Clear empties the list but does not lift it.
void BroadcastRecorder::ThrowOn(unsigned int typeId, const char* text)
{
    m_throwOn = typeId;
    m_throwText = text;
}

int ScriptedOverwrite::ConfirmOverwrite(const CString& targetPath, BOOL aviFlag)
{
    asked.push_back(static_cast<const char*>(targetPath));
    aviFlags.push_back(aviFlag);
    return answer;
}

int ScriptedInterleave::ConfirmFullInterleave()
{
    ++asked;
    return answer;
}

int ScriptedRound::ConfirmRoundSourceBounds()
{
    ++asked;
    return answer;
}

void RecordScreenRegion(CKeldraSourceModel& model, const RECT& region)
{
    model.EnsureScreenCaptureSource();
    RefPtr<CKeldraSourceScreenCaptureModel> screen = model.GetScreenCaptureModel();
    screen->SelectEntireScreenSource();
    screen->SetEnableRegion(TRUE);
    // Widened first, so that no edge is clamped against the region that was there before.
    screen->SetRegionLeft(0);
    screen->SetRegionTop(0);
    screen->SetRegionRight(region.right);
    screen->SetRegionBottom(region.bottom);
    // For {40, 40, 200, 160} the region is {0, 0, 200, 160} up to here; now left and top move in
    // to 40.
    screen->SetRegion(region);
    model.GetStreamModel()->SetVideoCompressor(CKeldraSourceStreamModel::DefaultVideoCompressor);
}

SourceModelHolder::SourceModelHolder(IKeldraAppServices& services, const RECT& region, IVexoraCapture* pControl)
    : m_model(new CKeldraSourceModel(services, pControl))
{
    m_model->CreateNotificationTargetWnd();
    // A constructor that throws gets no destructor call, so the window has to be destroyed here;
    // the model's pointer, a finished member, is still released by itself.
    try
    {
        RecordScreenRegion(*m_model.Get(), region);
    }
    catch (...)
    {
        // The window observes the model: without it the model goes with the holder.
        m_model->DestroyNotificationTargetWnd();
        throw;
    }
}

SourceModelHolder::~SourceModelHolder()
{
    m_model->DestroyNotificationTargetWnd();
}

RegionToolCanceller::RegionToolCanceller(ITorvex* pTorvex) : m_torvex(pTorvex)
{
    m_thread = std::thread([this] {
        // The screen capture filter's tool window; cancelled once its loop holds the input.
        HWND tool = NULL;
        // If no tool shows within 10 seconds the thread ends with m_cancelled still false.
        if (!WaitUntil([&] { return (tool = FindWindowA("RegionWnd", NULL)) != NULL; }, 10000))
        {
            return;
        }
        // The result is not looked at: after 5 seconds the selection is cancelled even if the
        // window never took the mouse capture.
        WaitUntil(
            [&] {
                GUITHREADINFO info = {};
                info.cbSize = sizeof info;
                return GetGUIThreadInfo(GetWindowThreadProcessId(tool, NULL), &info) && info.hwndCapture == tool;
            },
            5000);
        m_torvex->CancelSourceSelection();
        m_cancelled = WaitUntil([] { return FindWindowA("RegionWnd", NULL) == NULL; }, 10000);
    });
}

RegionToolCanceller::~RegionToolCanceller()
{
    // Destroying a std::thread that is still joinable ends the program, and the thread uses this
    // object's members, so it is joined first.
    Cancelled();
}

// The join comes before the read, so the flag is final and needs no lock. Later calls find nothing
// to join and return the same answer.
bool RegionToolCanceller::Cancelled()
{
    if (m_thread.joinable())
    {
        m_thread.join();
    }
    return m_cancelled;
}

std::wstring Widen(const CString& text)
{
    std::wstring result;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        // Each byte becomes the character of the same value, with no code page involved. Without
        // the step through unsigned char a signed 0xE9 would widen to 0xFFE9.
        result.push_back(static_cast<wchar_t>(static_cast<unsigned char>(text[i])));
    }
    return result;
}
