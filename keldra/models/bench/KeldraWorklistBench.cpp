// Saving and loading a worklist of 10,000 items (not a test: CI does not run it). Everywhere: the
// worklist file's record walk as the worklist does it -- records, name check and extension,
// letter-case-blind lookup of every path. On Windows also the worklist model itself, items,
// observers and broadcasts included (run it under Wine by hand). Target: each below 100 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CKeldraWorklistPathIndex.h"
#include "CMemFile.h"
#include "CVxFileUtility.h"
#include "KeldraItemNames.h"
#include "KeldraWorklistFile.h"

#ifdef _WIN32
#include "CKeldraProjectModel.h"
#endif

namespace {

const int kItems = 10000;
const int kRounds = 9;
const double kTargetMs = 100.0;

CString Folder()
{
    return "C:\\Users\\kova\\Documents\\Kova Scenecraft\\Recordings";
}

CString Name(int i)
{
    return CString(("Take " + std::to_string(100000 + i) + ".avi").c_str());
}

std::vector<BYTE> Contents(CMemFile& file)
{
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

std::vector<BYTE> SaveRecords()
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    KeldraStoreWorklistHeader(ar, TRUE, kItems);
    const CString folder = Folder();
    for (int i = 0; i < kItems; ++i)
    {
        KeldraStoreWorklistEntry(ar, folder, Name(i));
    }
    ar.Close();
    return Contents(file);
}

size_t LoadRecords(std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CVxFileUtility files;
    CKeldraWorklistPathIndex paths;
    std::deque<int> items;
    const KeldraWorklistHeader header = KeldraLoadWorklistHeader(ar);
    for (int i = 0; i < header.count; ++i)
    {
        CString folder;
        CString name;
        KeldraLoadWorklistEntry(ar, folder, name);
        if (!files.IsValidFileName(name))
        {
            break;
        }
        KeldraFixExtension(name, CString());
        const CString path = files.CombinePath(folder, name);
        if (!paths.Find(path).empty())
        {
            break;
        }
        items.push_back(i);
        paths.Set(&items.back(), path);
    }
    return paths.GetCount();
}

// The median of the rounds, in milliseconds.
double Median(const std::function<void()>& run)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Report(const char* what, double ms)
{
    std::printf("%-40s %8.2f ms  (target below %.0f ms: %s)\n", what, ms, kTargetMs, ms < kTargetMs ? "met" : "MISSED");
}

#ifdef _WIN32
class BenchServices : public IKeldraAppServices
{
public:
    void GetSpare(RefPtr<CKeldraSpare>&) override {}
    void GetSettingsModel(RefPtr<CKeldraAppSettingsModel>&) override {}
    void RestorePlayerSettings(KeldraPlayerSettings&) override {}
    void SavePlayerSettings(const KeldraPlayerSettings&) override {}
    BOOL PlayFile(CWnd*, const CString&, BOOL) override { return FALSE; }
    void ShowFileInformation(CWnd*, const CString&) override {}
};

void BenchModel(std::vector<BYTE>& bytes)
{
    BenchServices services;
    size_t loaded = 0;
    Report("worklist model: load 10,000 items", Median([&] {
               RefPtr<CKeldraProjectModel> worklist(new CKeldraProjectModel(services));
               CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
               CArchive ar(&file, CArchive::load);
               worklist->Serialize(ar);
               loaded = static_cast<size_t>(worklist->GetCount());
               worklist->RemoveAll();
           }));
    RefPtr<CKeldraProjectModel> worklist(new CKeldraProjectModel(services));
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        worklist->Serialize(ar);
    }
    std::vector<BYTE> saved;
    Report("worklist model: save 10,000 items", Median([&] {
               CMemFile file;
               CArchive ar(&file, CArchive::store);
               worklist->Serialize(ar);
               ar.Close();
               saved = Contents(file);
           }));
    worklist->RemoveAll();
    if (loaded != static_cast<size_t>(kItems) || saved != bytes)
    {
        std::printf("worklist model: the round trip lost items\n");
    }
}
#endif

} // namespace

int main()
{
    std::vector<BYTE> bytes;
    Report("record walk: save 10,000 items", Median([&] { bytes = SaveRecords(); }));
    size_t loaded = 0;
    Report("record walk: load 10,000 items", Median([&] { loaded = LoadRecords(bytes); }));
    if (loaded != static_cast<size_t>(kItems))
    {
        std::printf("record walk: %zu of %d items read\n", loaded, kItems);
        return 1;
    }
#ifdef _WIN32
    BenchModel(bytes);
#endif
    return 0;
}
