// Fuzz entry for Join's checks of its recordings: the input is what a probe read of up to eight
// recordings, one record each -- a kind byte (the probe fails, finds no sound, or finds a sound
// format block; whether it finds a frame size and which stream types), the frame size's four
// bytes when found, then the sound format block behind its two-byte length. The sound check runs
// over them as the Join command runs it, then the decision of how each stream is written. A
// refusal must be the join failure text and come exactly when a block is not usable or not the
// same sound as the first recording's; the comparison must hold of a block with itself and both
// ways round; a resize must be to the first recording's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CVxException.h"
#include "CVxHRFailedException.h"
#include "JoinErrorTexts.h"
#include "JoinSourceChecks.h"

namespace {

constexpr size_t kMostRecordings = 8;
const char* const kSubtypes[] = {"{00000001-0000-0010-8000-00AA00389B71}", "{00000011-0000-0010-8000-00AA00389B71}",
                                 "{32595559-0000-0010-8000-00AA00389B71}", "{E436EB7D-524F-11CE-9F53-0020AF0BA770}"};

enum RecordKind
{
    kProbeFails,
    kProbeThrowsText,
    kNoSound,
    kSound,
};

struct Recording
{
    RecordKind kind = kNoSound;
    FileProbe read; // what the probe finds, every part of it
};

class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    unsigned Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    unsigned Word()
    {
        const unsigned low = Byte();
        return low | (Byte() << 8);
    }
    std::vector<unsigned char> Bytes(size_t count)
    {
        const size_t taken = count < m_size - m_at ? count : m_size - m_at;
        std::vector<unsigned char> bytes(m_data + m_at, m_data + m_at + taken);
        m_at += taken;
        return bytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

Recording ReadRecording(Input& in)
{
    Recording recording;
    const unsigned kind = in.Byte();
    recording.kind = static_cast<RecordKind>(kind & 3);
    FileProbe& read = recording.read;
    if (kind & 4)
    {
        read.width = static_cast<int>(in.Word());
        read.height = static_cast<int>(in.Word());
        read.found |= kProbeFrameSize;
    }
    if (kind & 8)
    {
        read.videoMajorType = "{73646976-0000-0010-8000-00AA00389B71}";
        read.videoSubtype = kSubtypes[(kind >> 4) & 3];
        read.found |= kProbeVideoType;
    }
    if (recording.kind == kSound)
    {
        read.audioMajorType = "{73647561-0000-0010-8000-00AA00389B71}";
        read.audioSubtype = kSubtypes[(kind >> 6) & 3];
        read.soundFormat = in.Bytes(in.Word());
        read.found |= kProbeAudioType | kProbeSoundFormat;
    }
    return recording;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    std::vector<Recording> recordings;
    CStringArray files;
    while (!in.Empty() && recordings.size() < kMostRecordings)
    {
        recordings.push_back(ReadRecording(in));
        CString name;
        name.Format("%u.wav", static_cast<unsigned>(recordings.size() - 1));
        files.Add(name);
    }
    const JoinProbeFunction probe = [&recordings](const CString& path, FileProbe& probe) {
        const Recording& recording = recordings[static_cast<size_t>(std::atoi(path))];
        if (recording.kind == kProbeFails)
            throw CVxHRFailedException(static_cast<HRESULT>(0x80004005));
        if (recording.kind == kProbeThrowsText)
            throw CVxException("A file appeared to be incomplete.");
        const int wanted = probe.wanted;
        probe = recording.read;
        probe.wanted = wanted;
        probe.found &= wanted;
    };

    // The refusal the sound check owes: a block that is not usable, or not the first one's sound.
    bool owed = false;
    const std::vector<unsigned char>* first = nullptr;
    for (size_t i = 0; i < recordings.size(); ++i)
    {
        if (recordings[i].kind != kSound)
            continue;
        const std::vector<unsigned char>& format = recordings[i].read.soundFormat;
        if (!IsSameSound(format, format))
            std::abort();
        if (first && IsSameSound(format, *first) != IsSameSound(*first, format))
            std::abort();
        if (!IsUsableSoundFormat(format) || (first && !IsSameSound(format, *first)))
            owed = true;
        if (i == 0)
            first = &format;
    }
    bool refused = false;
    try
    {
        CheckSoundFormats(files, probe);
    }
    catch (const CVxException& e)
    {
        refused = true;
        if (std::strcmp(e.GetText(), JoinErrorTexts().GetString(kJoinFailedText)) != 0)
            std::abort();
    }
    if (refused != owed)
        std::abort();

    // The command decides the streams only of two recordings or more.
    if (recordings.size() < 2)
        return 0;
    JoinParams params;
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        params.sources.Add(files[i]);
    DecideJoinStreams(params, CString(), CString(), probe);
    if (!params.resize && (params.width != 0 || params.height != 0))
        std::abort();
    if (params.resize)
    {
        const FileProbe& firstRead = recordings[0].read;
        if (recordings[0].kind < kNoSound || !(firstRead.found & kProbeFrameSize) || params.width != firstRead.width ||
            params.height != firstRead.height)
            std::abort();
    }
    return 0;
}
