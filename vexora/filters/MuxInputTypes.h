// What the toolkit's file multiplexers take on their input pins and how a pin's media type
// becomes the format block a file stores: video as a VIDEOINFOHEADER type, its bitmap header
// followed by whatever the type carries after the VIDEOINFOHEADER (a colour table, colour masks,
// a codec's tail); audio as a WAVEFORMATEX type holding at least its cbSize extra bytes, stored
// as the whole block the type carries.
#pragma once

#include <streams.h>

#include <cstdint>
#include <vector>

bool IsMuxVideoType(const CMediaType* pmt);
bool IsMuxAudioType(const CMediaType* pmt);

// For a type IsMuxVideoType or IsMuxAudioType accepted.
std::vector<uint8_t> MuxVideoFormatBlock(const CMediaType& mt);
std::vector<uint8_t> MuxAudioFormatBlock(const CMediaType& mt);

// Whether a video sample starts a decodable picture: a sync point, or any frame of an
// uncompressed type. Audio samples always are.
bool IsMuxKeySample(const CMediaType& mt, IMediaSample* pSample);
