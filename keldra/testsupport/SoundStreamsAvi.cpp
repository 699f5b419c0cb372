#include "SoundStreamsAvi.h"

#include <cstdint>

namespace {

void PutLe(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Chunk(const char* fourcc, const std::string& data)
{
    std::string chunk(fourcc, 4);
    PutLe(chunk, static_cast<uint32_t>(data.size()), 4);
    chunk += data;
    if (data.size() & 1)
        chunk += '\0';
    return chunk;
}

std::string List(const char* kind, const char* type, const std::string& items)
{
    return Chunk(kind, std::string(type, 4) + items);
}

std::string StreamHeader(const char* kind, uint32_t scale, uint32_t rate, uint32_t length, uint32_t sampleSize)
{
    std::string header(kind, 4);
    header += std::string(4, '\0'); // handler
    PutLe(header, 0, 4);            // flags
    PutLe(header, 0, 4);            // priority and language
    PutLe(header, 0, 4);            // initial frames
    PutLe(header, scale, 4);
    PutLe(header, rate, 4);
    PutLe(header, 0, 4); // start
    PutLe(header, length, 4);
    PutLe(header, 0, 4);          // suggested buffer size
    PutLe(header, 0xFFFFFFFF, 4); // quality
    PutLe(header, sampleSize, 4);
    PutLe(header, 0, 8); // frame rectangle
    return Chunk("strh", header);
}

const uint32_t kWidth = 4;
const uint32_t kHeight = 3;
const uint32_t kPictureBytes = 36; // rows of 12 bytes at 24 bits

std::string PictureStream()
{
    std::string bitmap;
    PutLe(bitmap, 40, 4);
    PutLe(bitmap, kWidth, 4);
    PutLe(bitmap, kHeight, 4);
    PutLe(bitmap, 1, 2);  // planes
    PutLe(bitmap, 24, 2); // bits
    PutLe(bitmap, 0, 4);  // uncompressed
    PutLe(bitmap, kPictureBytes, 4);
    bitmap += std::string(16, '\0');
    return List("LIST", "strl", StreamHeader("vids", 1, 15, 1, 0) + Chunk("strf", bitmap));
}

std::string SoundStream(const PcmFormat& format)
{
    const uint32_t blockAlign = format.channels * (format.bitsPerSample / 8);
    std::string wave;
    PutLe(wave, 1, 2); // PCM
    PutLe(wave, format.channels, 2);
    PutLe(wave, format.samplesPerSecond, 4);
    PutLe(wave, format.samplesPerSecond * blockAlign, 4);
    PutLe(wave, blockAlign, 2);
    PutLe(wave, format.bitsPerSample, 2);
    PutLe(wave, 0, 2); // no extra bytes
    return List("LIST", "strl",
                StreamHeader("auds", blockAlign, format.samplesPerSecond * blockAlign, 0, blockAlign) +
                    Chunk("strf", wave));
}

} // namespace

std::string SoundStreamsAvi(const std::vector<PcmFormat>& sounds)
{
    std::string streams = PictureStream();
    for (const PcmFormat& sound : sounds)
        streams += SoundStream(sound);
    std::string main;
    PutLe(main, 66666, 4); // microseconds per frame
    PutLe(main, 0, 4);
    PutLe(main, 0, 4);
    PutLe(main, 0x10, 4); // has an index
    PutLe(main, 1, 4);    // frames
    PutLe(main, 0, 4);
    PutLe(main, static_cast<uint32_t>(sounds.size() + 1), 4);
    PutLe(main, 0, 4);
    PutLe(main, kWidth, 4);
    PutLe(main, kHeight, 4);
    main += std::string(16, '\0');
    const std::string header = List("LIST", "hdrl", Chunk("avih", main) + streams);
    const std::string movi = List("LIST", "movi", Chunk("00db", std::string(kPictureBytes, '\x40')));
    return List("RIFF", "AVI ", header + movi);
}
