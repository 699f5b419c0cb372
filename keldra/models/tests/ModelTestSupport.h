// What the models' Windows tests share: the application's services over a real spare control,
// an observer that keeps every broadcast, scripted coordinators, and a source model set up as the program sets it up at start-up.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CKeldraSourceModel.h"
#include "IKeldraInterleaveOptionsCoordinator.h"
#include "IKeldraOverwriteOptionsCoordinator.h"
#include "IKeldraRoundSourceBoundsOptionsCoordinator.h"
#include "IObserver.h"
#include "NarrowText.h"

// The application's services: the spare control and the settings model are created on first use;
// the player values asked for and handed back are logged in the order they come and given to the
// test's hooks.
// Files are played and their information shown as the application does, in the real dialogs.
class TestServices : public IKeldraAppServices
{
public:
    void GetSpare(RefPtr<CKeldraSpare>& spare) override;
    void GetSettingsModel(RefPtr<CKeldraAppSettingsModel>& settings) override;
    void RestorePlayerSettings(KeldraPlayerSettings& player) override;
    void SavePlayerSettings(const KeldraPlayerSettings& player) override;
    BOOL PlayFile(CWnd* parent, const CString& path, BOOL fullScreen) override;
    void ShowFileInformation(CWnd* parent, const CString& path) override;
    // The spare handed out from now on, in place of one over a real control.
    void UseSpare(const RefPtr<CKeldraSpare>& spare) { m_spare = spare; }

    // "restore" and "save", one per call, in order.
    std::vector<std::string> playerCalls;
    // The full-screen flag of every file played, in order.
    std::vector<BOOL> playsFullScreen;
    // What the application would remember for the player and take back from it; nothing when
    // empty (the player then keeps its own starting values).
    std::function<void(KeldraPlayerSettings&)> onRestorePlayer;
    std::function<void(const KeldraPlayerSettings&)> onSavePlayer;

private:
    RefPtr<CKeldraSpare> m_spare;
    RefPtr<CKeldraAppSettingsModel> m_settings;
};

// One broadcast as an observer saw it.
struct Broadcast
{
    unsigned int typeId;
    std::string file;
    HRESULT error;
    int frames;
    int droppedFrames;
    int durationMs;
    int frameRate;
    int succeeded;
};

// Keeps every broadcast of the subjects it observes, in order. It lives on the test's stack, so
// it counts no references.
class BroadcastRecorder : public stingray::foundation::IObserver
{
public:
    bool QueryGuid(REFGUID guid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnUpdate(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message) override;

    const std::vector<Broadcast>& Received() const { return m_received; }
    void Clear() { m_received.clear(); }
    size_t Count(unsigned int typeId) const;
    // The last broadcast of the id, or null.
    const Broadcast* Last(unsigned int typeId) const;
    // Pumps messages until a broadcast of the id has arrived.
    bool WaitFor(unsigned int typeId, DWORD timeoutMs) const;
    // The ids received, in order, with runs of the same id shown once.
    std::vector<unsigned int> Sequence() const;

    // An observer that refuses a message: throws a CVxException with the text on that id.
    void ThrowOn(unsigned int typeId, const char* text);

private:
    std::vector<Broadcast> m_received;
    unsigned int m_throwOn = 0xFFFFFFFFu;
    std::string m_throwText;
};

class ScriptedOverwrite : public IKeldraOverwriteOptionsCoordinator
{
public:
    explicit ScriptedOverwrite(int answer) : answer(answer) {}
    int ConfirmOverwrite(const CString& targetPath, BOOL aviFlag) override;
    int answer;
    std::vector<std::string> asked;
    std::vector<BOOL> aviFlags;
};

class ScriptedInterleave : public IKeldraInterleaveOptionsCoordinator
{
public:
    explicit ScriptedInterleave(int answer) : answer(answer) {}
    int ConfirmFullInterleave() override;
    int answer;
    int asked = 0;
};

class ScriptedRound : public IKeldraRoundSourceBoundsOptionsCoordinator
{
public:
    explicit ScriptedRound(int answer) : answer(answer) {}
    int ConfirmRoundSourceBounds() override;
    int answer;
    int asked = 0;
};

// A source model as the program starts it: notification window, screen capture filter attached,
// the capture region set, our encoder selected. Released (window first) when it goes. One at a
// time: the screen capture filter serves one capture control.
// The screen capture filter as the model's source, recording the region of the whole screen with
// the default compressor.
void RecordScreenRegion(CKeldraSourceModel& model, const RECT& region);

class SourceModelHolder
{
public:
    // With a control given, the model drives it instead of creating one.
    SourceModelHolder(IKeldraAppServices& services, const RECT& region, IVexoraCapture* pControl = NULL);
    ~SourceModelHolder();
    SourceModelHolder(const SourceModelHolder&) = delete;
    SourceModelHolder& operator=(const SourceModelHolder&) = delete;

    CKeldraSourceModel* operator->() const { return m_model.Get(); }
    CKeldraSourceModel* Get() const { return m_model.Get(); }

private:
    RefPtr<CKeldraSourceModel> m_model;
};

// Cancels the screen capture filter's region tool from a thread of its own as soon as the tool's
// window shows, as a user leaving it would; joined when it goes. It waits for the tool the
// lifetime of the scope, so it is made just before the call that runs the tool.
class RegionToolCanceller
{
public:
    explicit RegionToolCanceller(ITorvex* pTorvex);
    ~RegionToolCanceller();
    RegionToolCanceller(const RegionToolCanceller&) = delete;
    RegionToolCanceller& operator=(const RegionToolCanceller&) = delete;

    // Waits for the thread: whether the tool showed and was cancelled.
    bool Cancelled();

private:
    RefPtr<ITorvex> m_torvex;
    bool m_cancelled = false;
    std::thread m_thread;
};

std::wstring Widen(const CString& text);
