// The order the compressor lists are shown in and the codecs that may not be chosen, on scripted
// lists: each entry's value is its text with a prefix, so a swap that moved only texts shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CVxEnumeration.h"
#include "KeldraCompressorChoices.h"
#include "RefPtr.h"

namespace {

// Whole lists are compared as vectors, so a wrong order, a lost entry and an extra one all fail,
// and the message prints both lists.
typedef std::vector<std::string> Texts;

// These two names have a fixed place at the head of the video lists, the encoder before the VFW
// codec. Other names that begin with "Kova" come after them.
const char kEncoder[] = "Kova Screen Capture Encoder";
const char kVfwCodec[] = "Kova Screen Capture Codec (VFW)";

// Builds the list under test with each value derived from its text, which lets TextsOf check the
// pairs after a reordering.
RefPtr<CVxEnumeration<CString>> ListOf(const Texts& texts)
{
    RefPtr<CVxEnumeration<CString>> choices(new CVxEnumeration<CString>());
    for (const std::string& text : texts)
    {
        choices->Add(CString(("value:" + text).c_str()), CString(text.c_str()));
    }
    return choices;
}

// Reads the texts back in list order and checks on the way that each value still belongs to its
// text. EXPECT is used because an ASSERT needs a function that returns void.
Texts TextsOf(const CVxEnumeration<CString>& choices)
{
    Texts texts;
    for (int i = 0; i < choices.GetCount(); ++i)
    {
        const std::string text = static_cast<const char*>(choices.GetText(i));
        EXPECT_EQ("value:" + text, static_cast<const char*>(choices.GetValue(i))) << "entry " << i;
        texts.push_back(text);
    }
    return texts;
}

// The expected lists come from swaps and not from a stable sort. In the first row the encoder
// moves from index 4 to 1 and Cinepak, which stood at 1, ends at 4, while Intel IYUV keeps index
// 3. Replacing the swaps by a sort that keeps the other codecs in order would change what these
// rows expect. Entry 0, the "no compressor" choice, stays first throughout.
TEST(CompressorChoices, OrderOfTheLists)
{
    const struct
    {
        const char* name;
        void (*order)(IVxEnumeration<CString>&);
        Texts before;
        Texts after;
    } cases[] = {
        {"our encoder before another codec of ours",
         &KeldraOrderVideoCompressors,
         {"<None>", "Cinepak Codec", "Kova Other Codec", "Intel IYUV", kEncoder},
         {"<None>", kEncoder, "Kova Other Codec", "Intel IYUV", "Cinepak Codec"}},
        {"entry 1 is passed over by the maker's pass",
         &KeldraOrderVideoCompressors,
         {"<None>", "Kova A", "Kova B", "X"},
         {"<None>", "Kova B", "Kova A", "X"}},
        {"our codecs in our order",
         &KeldraOrderVideoCompressors,
         {"<None>", "X", kVfwCodec, "Y", kEncoder},
         {"<None>", kEncoder, kVfwCodec, "Y", "X"}},
        {"the maker's word with case",
         &KeldraOrderVideoCompressors,
         {"<None>", "X", "kova lower", "KOVA upper"},
         {"<None>", "X", "kova lower", "KOVA upper"}},
        {"an entry without a name is no codec of ours",
         &KeldraOrderVideoCompressors,
         {"<None>", "Y", ""},
         {"<None>", "Y", ""}},
        {"no compressor to choose", &KeldraOrderVideoCompressors, {"<None>"}, {"<None>"}},
        {"an empty list", &KeldraOrderVideoCompressors, {}, {}},
        {"sound: the maker's pass alone",
         &KeldraOrderAudioCompressors,
         {"<None>", "IMA ADPCM", "Kova Speech Encoder", "PCM", kEncoder},
         {"<None>", "Kova Speech Encoder", kEncoder, "PCM", "IMA ADPCM"}},
        {"the join's maker pass keeps entry 1 and the maker entries' order",
         &KeldraOrderJoinAudioCompressors,
         {"No Recompression", "Kova A", "X", "Kova B"},
         {"No Recompression", "Kova A", "Kova B", "X"}},
        {"the join's maker pass over a list without our codecs",
         &KeldraOrderJoinAudioCompressors,
         {"No Recompression", "X", "Y"},
         {"No Recompression", "X", "Y"}},
        {"the join's video list: our codecs in our order, then the maker's others",
         &KeldraOrderJoinVideoCompressors,
         {"No Recompression", "Kova Other Codec", "X", kVfwCodec, "Y", kEncoder},
         {"No Recompression", kEncoder, kVfwCodec, "Kova Other Codec", "Y", "X"}},
        {"the join's video list without our first codec leaves no gap",
         &KeldraOrderJoinVideoCompressors,
         {"No Recompression", "X", kVfwCodec},
         {"No Recompression", kVfwCodec, "X"}},
    };
    for (const auto& c : cases)
    {
        // Each row gets a new list, so no order carries over from the row before.
        RefPtr<CVxEnumeration<CString>> choices = ListOf(c.before);
        c.order(*choices);
        // The call to TextsOf also runs the value checks, so a row can fail on a mismatched pair
        // even when its texts are in order.
        EXPECT_EQ(TextsOf(*choices), c.after) << c.name;
    }
}

// Names are matched to the letter, so case and spacing count: "Intel 4 :2:0 Video V2.5", with a
// space before the colon, is refused and the same name without it is allowed. Video and sound keep
// separate lists: "IAC2" is refused for sound only, and "WMVideo9 Encoder DMO" for video only.
TEST(CompressorChoices, HiddenCodecsByExactName)
{
    const struct
    {
        BOOL (*allowed)(const CString&);
        const char* name;
        BOOL expected;
    } cases[] = {
        {&KeldraIsVideoCompressorAllowed, "WMVideo9 Encoder DMO", FALSE},
        {&KeldraIsVideoCompressorAllowed, "wmvideo9 encoder dmo", TRUE},
        {&KeldraIsVideoCompressorAllowed, "Microsoft H.263 Video Codec", FALSE},
        {&KeldraIsVideoCompressorAllowed, "Intel 4 :2:0 Video V2.5", FALSE},
        {&KeldraIsVideoCompressorAllowed, "Intel 4:2:0 Video V2.5", TRUE},
        {&KeldraIsVideoCompressorAllowed, kEncoder, TRUE},
        {&KeldraIsVideoCompressorAllowed, "", TRUE},
        {&KeldraIsVideoCompressorAllowed, "IAC2", TRUE},
        {&KeldraIsAudioCompressorAllowed, "IAC2", FALSE},
        {&KeldraIsAudioCompressorAllowed, "iac2", TRUE},
        {&KeldraIsAudioCompressorAllowed, "Microsoft G.723.1", FALSE},
        {&KeldraIsAudioCompressorAllowed, "Lernout & Hauspie SBC 12kbit/s", FALSE},
        {&KeldraIsAudioCompressorAllowed, "IMA ADPCM", TRUE},
        {&KeldraIsAudioCompressorAllowed, "WMVideo9 Encoder DMO", TRUE},
    };
    for (const auto& c : cases)
    {
        // The plain string becomes a temporary CString for the call. The result is compared with
        // TRUE itself, so another nonzero value would fail.
        EXPECT_EQ(c.allowed(c.name), c.expected) << c.name;
    }
}

} // namespace
