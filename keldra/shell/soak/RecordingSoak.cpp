// A long recording of the whole 1280 x 1024 screen at 10 frames a second, started and stopped
// through the frame's commands while an animation changes the screen, with the process's memory,
// GDI and user objects and handles sampled every minute. The figures of the last 20 minutes must
// grow by less than 5 %; a steady growth there is a leak. The length in minutes comes from
// KOVA_SOAK_MINUTES (30 by default; a shorter trial measures all but its first minute).
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The frame first: the capture support brings the DirectShow headers, whose macros would rewrite
// the framework's window class.
#include "FrameFixture.h"

#include "CaptureTestSupport.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "KeldraMessageIds.h"
#include "KeldraShellResources.h"
#include "ModelTestSupport.h"
#include "ProcessMemory.h"
#include "WaitUntil.h"

namespace {

const DWORD kMinuteMs = 60000;
const int kDefaultMinutes = 30;
const int kMeasuredMinutes = 20;
const double kAllowedGrowth = 0.05;

struct ResourceSample
{
    int minute;
    double privateMb;
    double workingSetMb;
    DWORD gdiObjects;
    DWORD userObjects;
    DWORD handles;
    long frames;
};

double CommittedPrivateMb()
{
    return static_cast<double>(CommittedPrivateBytes()) / (1024.0 * 1024.0);
}

// The process's kernel handles, from the system's handle list (Wine answers 0 to
// GetProcessHandleCount).
struct SystemHandleEntry
{
    ULONG ownerProcessId;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};
using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
const ULONG kSystemHandleInformation = 16;

DWORD KernelHandles()
{
    DWORD counted = 0;
    if (::GetProcessHandleCount(::GetCurrentProcess(), &counted) && counted > 0)
        return counted;
    const auto query = reinterpret_cast<QuerySystemInformation>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query)
        return 0;
    std::vector<BYTE> buffer(1 << 20);
    ULONG needed = 0;
    LONG status = 0;
    while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
               static_cast<LONG>(0xC0000004) &&
           buffer.size() < (64u << 20))
        buffer.resize(buffer.size() * 2);
    if (status != 0)
        return 0;
    const ULONG entries = *reinterpret_cast<const ULONG*>(buffer.data());
    const auto* entry = reinterpret_cast<const SystemHandleEntry*>(buffer.data() + sizeof(ULONG_PTR));
    for (ULONG i = 0; i < entries; ++i)
        counted += entry[i].ownerProcessId == ::GetCurrentProcessId() ? 1 : 0;
    return counted;
}

// The process's GDI objects. Wine answers 0 to GetGuiResources; it keeps, as Windows does, a
// handle table shared with the process (the process block's GdiSharedHandleTable) of 24-byte
// entries, the object's address first; Wine's table is the process's own, stock objects included.
#ifdef _WIN64
DWORD GdiTableObjects()
{
    struct BasicInformation
    {
        LONG_PTR exitStatus;
        const BYTE* peb;
        ULONG_PTR rest[4];
    } basic = {};
    using QueryProcess = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    if (!query || query(::GetCurrentProcess(), 0, &basic, sizeof basic, nullptr) != 0 || !basic.peb)
        return 0;
    const BYTE* peb = basic.peb;
    const BYTE* table = *reinterpret_cast<const BYTE* const*>(peb + 0xF8);
    if (!table)
        return 0;
    DWORD count = 0;
    for (int i = 0; i < 0x10000; ++i)
    {
        const BYTE* entry = table + i * 24;
        if (*reinterpret_cast<const UINT64*>(entry) != 0)
            ++count;
    }
    return count;
}
#else
DWORD GdiTableObjects()
{
    return 0;
}
#endif

DWORD GdiObjects()
{
    const DWORD counted = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    return counted > 0 ? counted : GdiTableObjects();
}

// Whether a count follows what the process makes: ten objects more while they live.
bool CountsTen(DWORD (*count)(), void* (*make)(), void (*drop)(void*))
{
    const DWORD before = count();
    void* made[10] = {};
    for (void*& object : made)
        object = make();
    const DWORD during = count();
    for (void* object : made)
        drop(object);
    return during == before + 10;
}

ResourceSample TakeSample(int minute, long frames)
{
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
    return {minute,
            CommittedPrivateMb(),
            static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0),
            GdiObjects(),
            ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS),
            KernelHandles(),
            frames};
}

// Growth from the first to the last value, as a fraction of the first (0 when the first is 0:
// a count the platform does not keep).
double Growth(double first, double last)
{
    return first > 0 ? (last - first) / first : 0.0;
}

int SoakMinutes()
{
    const char* text = std::getenv("KOVA_SOAK_MINUTES");
    const int minutes = text ? std::atoi(text) : kDefaultMinutes;
    return minutes >= 2 ? minutes : kDefaultMinutes;
}

class RecordingSoak : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        RefPtr<CKeldraSourceScreenCaptureModel> screen = m_source->GetScreenCaptureModel();
        screen->SelectEntireScreenSource();
        screen->SetEnableRegion(FALSE);
        screen->SetCaptureFrameRate(10.0f);
        m_source->GetStreamModel()->SetCaptureMode(0);
        m_source->GetStreamModel()->SetVideoCompressor(CKeldraSourceStreamModel::DefaultVideoCompressor);
        RecordUnattended();
        m_source->AddObserver(&m_recorder);
    }
    void TearDown() override
    {
        m_source->RemoveObserver(&m_recorder);
        FrameFixture::TearDown();
    }

    BroadcastRecorder m_recorder;
};

TEST_F(RecordingSoak, AHalfHourRecordingKeepsItsMemoryObjectsAndHandlesLevel)
{
    const int minutes = SoakMinutes();
    // A count the platform does not keep reads 0 throughout and is said to be missing.
    const bool gdiCounted = CountsTen(
        GdiObjects, [] { return static_cast<void*>(::CreateSolidBrush(RGB(1, 2, 3))); },
        [](void* brush) { ::DeleteObject(static_cast<HBRUSH>(brush)); });
    const bool handlesCounted = CountsTen(
        KernelHandles, [] { return static_cast<void*>(::CreateEventA(nullptr, TRUE, FALSE, nullptr)); },
        [](void* event) { ::CloseHandle(static_cast<HANDLE>(event)); });
    std::printf("GDI objects %s, handles %s\n", gdiCounted ? "counted" : "not counted one by one on this platform",
                handlesCounted ? "counted" : "not counted one by one on this platform");
    // Most of the screen changes every 100 ms, the frame beside it.
    const AnimationWindow animation(400, 200, 800, 600);
    Worklist().AddFile(m_folder.Path().c_str(), "soak.avi");
    Worklist().SelectOnly(0);
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_CAPTURE_START);
    IVexoraCapture* control = m_source->GetCaptureControl().Get();
    ASSERT_TRUE(WaitUntil([&] { return RecordedTime(control) > 0.0; }, kCaptureWaitMs, true))
        << "the frame's Start did not record";

    std::vector<ResourceSample> samples;
    const ULONGLONG start = ::GetTickCount64();
    std::printf("minute  private MB  working set MB  GDI objects  user objects  handles  frames\n");
    for (int minute = 1; minute <= minutes; ++minute)
    {
        const ULONGLONG due = start + static_cast<ULONGLONG>(minute) * kMinuteMs;
        WaitUntil([&] { return ::GetTickCount64() >= due; }, kMinuteMs + 1000, true);
        ASSERT_EQ(0u, m_recorder.Count(CaptureErrorMessageId)) << "the recording failed in minute " << minute;
        samples.push_back(TakeSample(minute, CapturedFrames(control)));
        const ResourceSample& s = samples.back();
        std::printf("%6d  %10.1f  %14.1f  %11lu  %12lu  %7lu  %6ld\n", s.minute, s.privateMb, s.workingSetMb,
                    static_cast<unsigned long>(s.gdiObjects), static_cast<unsigned long>(s.userObjects),
                    static_cast<unsigned long>(s.handles), s.frames);
        std::fflush(stdout);
    }
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_CAPTURE_STOP);
    ASSERT_TRUE(m_recorder.WaitFor(CaptureCompletedMessageId, 10 * kMinuteMs)) << "the recording did not end";

    const size_t measured = std::min<size_t>(kMeasuredMinutes, samples.size() - 1);
    const ResourceSample& first = samples[samples.size() - 1 - measured];
    const ResourceSample& last = samples.back();
    std::printf("growth from minute %d to %d: private %.2f %%, working set %.2f %%, GDI %.2f %%, user %.2f %%, "
                "handles %.2f %%; %.2f frames a second\n",
                first.minute, last.minute, 100 * Growth(first.privateMb, last.privateMb),
                100 * Growth(first.workingSetMb, last.workingSetMb), 100 * Growth(first.gdiObjects, last.gdiObjects),
                100 * Growth(first.userObjects, last.userObjects), 100 * Growth(first.handles, last.handles),
                static_cast<double>(last.frames - first.frames) / (measured * 60.0));
    EXPECT_LT(Growth(first.privateMb, last.privateMb), kAllowedGrowth);
    EXPECT_LT(Growth(first.gdiObjects, last.gdiObjects), kAllowedGrowth);
    EXPECT_LT(Growth(first.userObjects, last.userObjects), kAllowedGrowth);
    EXPECT_LT(Growth(first.handles, last.handles), kAllowedGrowth);
}

} // namespace
