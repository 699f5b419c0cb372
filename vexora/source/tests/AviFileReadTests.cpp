// The toolkit's AVI reader over files the toolkit's own mux wrote in a real graph, checked
// against the independent test parser: every chunk of every RIFF chunk, in order, with its key
// flag.
#include <gtest/gtest.h>

#include "AviTestPlans.h"
#include "CAviFileSource.h"
#include "CAviReader.h"
#include "ComApartment.h"
#include "ScopedEnvironment.h"
#include "TempPath.h"

namespace {

struct SplitCase
{
    const wchar_t* split;
    size_t minRiffs;
};

TEST(AviFileRead, GivesEveryChunkOfEveryRiffChunkAsTheParserDoes)
{
    ComApartment com;
    const SplitCase cases[] = {{NULL, 1}, {L"16384", 3}, {L"6000", 10}};
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(c.minRiffs);
        ScopedEnvironment env(L"VEXORA_AVI_RIFF_SPLIT_BYTES", c.split);
        TempPath path(L"read.avi");
        ASSERT_HRESULT_SUCCEEDED(RecordAvi({CodedVideoPlan(120), PcmPlan(48)}, path.Path()));
        ParsedAvi parsed;
        ASSERT_TRUE(ParseAviFile(path.Path(), parsed));
        ASSERT_GE(parsed.riffTypes.size(), c.minRiffs);

        CAviFileSource file;
        ASSERT_HRESULT_SUCCEEDED(file.Open(path.Path()));
        CAviReader reader;
        ASSERT_EQ(reader.Read(file), AviReadStatus::Ok);
        EXPECT_EQ(reader.IndexKind(), AviIndexKind::OpenDml);
        ASSERT_EQ(reader.Streams().size(), parsed.streams.size());
        for (size_t s = 0; s < parsed.streams.size(); ++s)
        {
            const ParsedStream& expected = parsed.streams[s];
            const AviStream& stream = reader.Streams()[s];
            EXPECT_EQ(stream.type, expected.type);
            EXPECT_EQ(stream.handler, expected.handler);
            EXPECT_EQ(stream.rate, expected.rate);
            EXPECT_EQ(stream.scale, expected.scale);
            EXPECT_EQ(stream.format, expected.format);
            ASSERT_EQ(stream.chunks.size(), expected.walked.size()) << "stream " << s;
            ASSERT_EQ(stream.chunks.size(), expected.indexed.size()) << "stream " << s;
            for (size_t i = 0; i < stream.chunks.size(); ++i)
            {
                EXPECT_EQ(stream.chunks[i].position, expected.walked[i].dataOffset) << "stream " << s << " chunk " << i;
                EXPECT_EQ(stream.chunks[i].size, expected.walked[i].size) << "stream " << s << " chunk " << i;
                EXPECT_EQ(stream.chunks[i].key, expected.indexed[i].key) << "stream " << s << " chunk " << i;
            }
        }
        // The coded frames' own key pattern: every fifth frame.
        for (size_t i = 0; i < reader.Streams()[0].chunks.size(); ++i)
        {
            EXPECT_EQ(reader.Streams()[0].chunks[i].key, i % 5 == 0) << i;
        }
    }
}

TEST(AviFileRead, OpenFailsWithTheFileSystemsAnswer)
{
    TempPath path(L"missing.avi");
    CAviFileSource file;
    EXPECT_EQ(file.Open(path.Path()), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    CAviReader reader;
    EXPECT_EQ(reader.Read(file), AviReadStatus::NotAvi);
}

} // namespace
