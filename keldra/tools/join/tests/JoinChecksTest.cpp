// How the Join command decides the writing of each stream, over scripted probes of the recordings:
// a file's probe answers only what is asked for, and a file marked unreadable fails the probe as
// the toolkit's media information object does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CVxHRFailedException.h"
#include "JoinSourceChecks.h"

namespace {

const char kVideo[] = "{73646976-0000-0010-8000-00AA00389B71}";
const char kAudio[] = "{73647561-0000-0010-8000-00AA00389B71}";
const char kKscr[] = "{5243534B-0000-0010-8000-00AA00389B71}";
const char kRgb24[] = "{E436EB7D-524F-11CE-9F53-0020AF0BA770}";
const char kAdpcm[] = "{00000011-0000-0010-8000-00AA00389B71}";
const char kPcm[] = "{00000001-0000-0010-8000-00AA00389B71}";

// What a recording holds; a file with no video has no frame size, an unreadable one fails.
struct Recording
{
    const char* videoSubtype;
    const char* audioSubtype;
    int width;
    int height;
    bool unreadable;
};

const Recording kKscr640 = {kKscr, kAdpcm, 640, 480, false};
const Recording kKscr640Pcm = {kKscr, kPcm, 640, 480, false};
const Recording kRgb640 = {kRgb24, kAdpcm, 640, 480, false};
const Recording kKscr320 = {kKscr, kAdpcm, 320, 240, false};
const Recording kWav = {nullptr, kPcm, 0, 0, false};
const Recording kSilent640 = {kKscr, nullptr, 640, 480, false};
const Recording kBroken = {nullptr, nullptr, 0, 0, true};

// Scripted probes over named recordings, counting the calls.
class ScriptedFiles
{
public:
    explicit ScriptedFiles(const std::vector<Recording>& files) : m_files(files) {}

    JoinProbeFunction Probe()
    {
        return [this](const CString& path, FileProbe& probe) { Answer(path, probe); };
    }
    CStringArray Paths() const
    {
        CStringArray paths;
        for (size_t i = 0; i < m_files.size(); ++i)
        {
            paths.Add(CString(std::to_string(i).c_str()));
        }
        return paths;
    }
    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    void Answer(const CString& path, FileProbe& probe)
    {
        m_calls.push_back(static_cast<const char*>(path));
        const Recording& file = m_files.at(std::stoul(static_cast<const char*>(path)));
        if (file.unreadable)
        {
            throw CVxHRFailedException(E_FAIL);
        }
        if (file.videoSubtype && (probe.wanted & kProbeVideoType))
        {
            probe.videoMajorType = kVideo;
            probe.videoSubtype = file.videoSubtype;
            probe.found |= kProbeVideoType;
        }
        if (file.audioSubtype && (probe.wanted & kProbeAudioType))
        {
            probe.audioMajorType = kAudio;
            probe.audioSubtype = file.audioSubtype;
            probe.found |= kProbeAudioType;
        }
        if (file.videoSubtype && (probe.wanted & kProbeFrameSize))
        {
            probe.width = file.width;
            probe.height = file.height;
            probe.found |= kProbeFrameSize;
        }
    }

    std::vector<Recording> m_files;
    std::vector<std::string> m_calls;
};

TEST(JoinDecision, StreamsKeptResizedOrDecoded)
{
    const struct
    {
        const char* name;
        std::vector<Recording> files;
        const char* videoCompressor;
        const char* audioCompressor;
        BOOL keepVideo;
        BOOL keepAudio;
        BOOL resize;
        int width;
        int height;
    } cases[] = {
        {"equal recordings, no compressor: both kept", {kKscr640, kKscr640, kKscr640}, "", "", TRUE, TRUE, FALSE, 0, 0},
        {"a video compressor: the video decoded, the sound still checked",
         {kKscr640, kKscr640},
         "Kova Screen Capture Encoder",
         "",
         FALSE,
         TRUE,
         FALSE,
         0,
         0},
        {"an audio compressor: the sound decoded", {kKscr640, kKscr640}, "", "IMA ADPCM", TRUE, FALSE, FALSE, 0, 0},
        {"both compressors chosen", {kKscr640, kKscr640}, "X", "Y", FALSE, FALSE, FALSE, 0, 0},
        {"other video subtype: the video decoded", {kKscr640, kRgb640}, "", "", FALSE, TRUE, FALSE, 0, 0},
        {"other sound subtype: the sound decoded", {kKscr640, kKscr640Pcm}, "", "", TRUE, FALSE, FALSE, 0, 0},
        {"a later recording differs", {kKscr640, kKscr640, kRgb640}, "", "", FALSE, TRUE, FALSE, 0, 0},
        {"other sizes: scaled to the first's, nothing kept",
         {kKscr640, kKscr320},
         "",
         "",
         FALSE,
         FALSE,
         TRUE,
         640,
         480},
        {"the small one first: scaled to its size", {kKscr320, kKscr640}, "", "", FALSE, FALSE, TRUE, 320, 240},
        {"a WAV among the sources: the first's size", {kKscr640, kWav}, "", "", FALSE, FALSE, TRUE, 640, 480},
        {"a WAV first: no size to scale to", {kWav, kKscr640}, "", "", FALSE, FALSE, FALSE, 0, 0},
        {"silent recordings: no sound format to keep", {kSilent640, kSilent640}, "", "", TRUE, FALSE, FALSE, 0, 0},
        {"an unreadable second file: decoded without resizing", {kKscr640, kBroken}, "", "", FALSE, FALSE, FALSE, 0, 0},
        {"an unreadable first file", {kBroken, kKscr640}, "", "", FALSE, FALSE, FALSE, 0, 0},
    };
    for (const auto& c : cases)
    {
        ScriptedFiles files(c.files);
        JoinParams params;
        params.sources.Append(files.Paths());
        params.width = -1;
        params.height = -1;
        params.resize = -1;
        DecideJoinStreams(params, c.videoCompressor, c.audioCompressor, files.Probe());
        EXPECT_EQ(params.keepVideo, c.keepVideo) << c.name;
        EXPECT_EQ(params.keepAudio, c.keepAudio) << c.name;
        EXPECT_EQ(params.resize, c.resize) << c.name;
        EXPECT_EQ(params.width, c.width) << c.name;
        EXPECT_EQ(params.height, c.height) << c.name;
    }
}

TEST(JoinDecision, ProbesAskOnlyWhatIsNeededAndStopWhenAllDiffer)
{
    // Sizes differ at the second file: the fourth is never read, and only the first is probed
    // again for the size to scale to.
    ScriptedFiles files({kKscr640, kKscr320, kKscr640, kKscr640});
    JoinParams params;
    params.sources.Append(files.Paths());
    DecideJoinStreams(params, "", "", files.Probe());
    EXPECT_EQ(files.Calls(), (std::vector<std::string>{"0", "1", "0"}));
}

TEST(JoinDecision, CheckSourcesWritesOnlyWhatIsAsked)
{
    ScriptedFiles two({kKscr640, kRgb640});
    int size = -1;
    int audio = -1;
    CheckSources(two.Paths(), two.Probe(), &size, nullptr, &audio);
    EXPECT_EQ(size, TRUE);
    EXPECT_EQ(audio, TRUE);

    // With one file nothing is compared and nothing written.
    ScriptedFiles one({kKscr640});
    int untouched = -1;
    CheckSources(one.Paths(), one.Probe(), &untouched, &untouched, &untouched);
    EXPECT_EQ(untouched, -1);
    EXPECT_TRUE(one.Calls().empty());
}

TEST(JoinDecision, CompareProbesLeavesAnAnswerWithoutTypes)
{
    FileProbe sized;
    sized.width = 640;
    sized.height = 480;
    sized.found = kProbeFrameSize;
    int size = -1;
    int video = -1;
    int audio = -1;
    CompareProbes(sized, sized, &size, &video, &audio);
    EXPECT_EQ(size, TRUE);
    EXPECT_EQ(video, -1);
    EXPECT_EQ(audio, -1);

    FileProbe unsized;
    CompareProbes(sized, unsized, &size, &video, &audio);
    EXPECT_EQ(size, FALSE);
    EXPECT_EQ(video, FALSE);
    EXPECT_EQ(audio, FALSE);
}

// A WAVEFORMATEX of the fields given, followed by its extra bytes.
std::vector<unsigned char> SoundFormat(unsigned tag, unsigned channels, unsigned rate, unsigned perSecond,
                                       unsigned block, unsigned bits, std::vector<unsigned char> extra = {})
{
    std::vector<unsigned char> format;
    const auto put = [&format](unsigned value, int size) {
        for (int i = 0; i < size; ++i)
        {
            format.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
        }
    };
    put(tag, 2);
    put(channels, 2);
    put(rate, 4);
    put(perSecond, 4);
    put(block, 2);
    put(bits, 2);
    put(static_cast<unsigned>(extra.size()), 2);
    format.insert(format.end(), extra.begin(), extra.end());
    return format;
}

TEST(JoinDecision, PcmIsTheSameSoundWhateverItsExtraBytesOtherCodecsOnlyWithTheWholeBlock)
{
    const std::vector<unsigned char> pcm = SoundFormat(1, 1, 8000, 16000, 2, 16);
    const std::vector<unsigned char> adpcm = SoundFormat(0x11, 1, 22050, 11100, 512, 4, {0xF9, 0x03});
    const struct
    {
        const char* name;
        std::vector<unsigned char> other;
        bool pcmSame;   // the same sound as `pcm`
        bool adpcmSame; // the same sound as `adpcm`
    } cases[] = {
        {"PCM with two extra bytes", SoundFormat(1, 1, 8000, 16000, 2, 16, {7, 9}), true, false},
        {"PCM with another byte rate", SoundFormat(1, 1, 8000, 15999, 2, 16), true, false},
        {"PCM of 8 bits", SoundFormat(1, 1, 8000, 8000, 1, 8), false, false},
        {"PCM in stereo", SoundFormat(1, 2, 8000, 32000, 4, 16), false, false},
        {"PCM at another rate", SoundFormat(1, 1, 11025, 22050, 2, 16), false, false},
        {"PCM as an extensible block", SoundFormat(0xFFFE, 1, 8000, 16000, 2, 16, std::vector<unsigned char>(22)),
         false, false},
        {"ADPCM with other samples per block", SoundFormat(0x11, 1, 22050, 11100, 512, 4, {0xF8, 0x03}), false, false},
        {"the same ADPCM", adpcm, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSameSound(c.other, pcm), c.pcmSame);
        EXPECT_EQ(IsSameSound(pcm, c.other), c.pcmSame);
        EXPECT_EQ(IsSameSound(c.other, adpcm), c.adpcmSame);
    }
}

} // namespace
