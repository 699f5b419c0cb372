// Fixed sizes and flag values of the ASF objects and data packets, shared by the toolkit's ASF
// writer and reader.
#pragma once

#include <cstdint>

// Every object starts with its identifier and its 64-bit size (the size counts these 24 bytes).
constexpr uint32_t kAsfObjectHeaderSize = 24;
// Header object: object count (32 bits) and two reserved bytes 1 and 2.
constexpr uint32_t kAsfHeaderObjectSize = 30;
// Data object: file identifier, packet count (64 bits), reserved 0x0101.
constexpr uint32_t kAsfDataObjectHeaderSize = 50;
constexpr uint32_t kAsfFilePropertiesSize = 104;
// Stream properties before its type data.
constexpr uint32_t kAsfStreamPropertiesFixedSize = 78;
constexpr uint32_t kAsfHeaderExtensionFixedSize = 46;
// Simple index before its six-byte entries: file identifier, interval, packet count, entry count.
constexpr uint32_t kAsfSimpleIndexFixedSize = 56;
constexpr uint32_t kAsfSimpleIndexEntrySize = 6;
// Video type data before the bitmap header: width, height, a flags byte, the header size.
constexpr uint32_t kAsfVideoInfoSize = 11;
// The smallest bitmap header and wave format a stream may carry.
constexpr uint32_t kAsfBitmapHeaderSize = 40;
constexpr uint32_t kAsfWaveFormatSize = 18;

// File properties flags.
constexpr uint32_t kAsfFileBroadcast = 0x01;
constexpr uint32_t kAsfFileSeekable = 0x02;

// Packet: the error correction byte announcing two bytes of error correction data.
constexpr uint8_t kAsfErrorCorrectionPresent = 0x80;
constexpr uint8_t kAsfErrorCorrectionLengthMask = 0x0F;
constexpr uint8_t kAsfErrorCorrectionTypeMask = 0x60;
constexpr uint8_t kAsfErrorCorrectionOpaque = 0x10;
// Length type flags: bit 0 multiple payloads, then the sizes of the sequence (bits 1-2), padding
// length (bits 3-4) and packet length (bits 5-6) fields. Size codes: 0 none, 1 byte, 2 word,
// 3 dword.
constexpr uint8_t kAsfMultiplePayloads = 0x01;
constexpr int kAsfSequenceShift = 1;
constexpr int kAsfPaddingShift = 3;
constexpr int kAsfPacketLengthShift = 5;
// Property flags: the sizes of the replicated data length (bits 0-1), offset into the media object
// (bits 2-3), media object number (bits 4-5) and stream number (bits 6-7) fields.
constexpr int kAsfReplicatedShift = 0;
constexpr int kAsfOffsetShift = 2;
constexpr int kAsfObjectNumberShift = 4;
constexpr int kAsfStreamNumberShift = 6;
// Payload flags of a packet with several payloads: the count (bits 0-5) and the size code of
// each payload's length field (bits 6-7).
constexpr uint8_t kAsfPayloadCountMask = 0x3F;
constexpr int kAsfPayloadLengthShift = 6;
// Stream number byte: the number (bits 0-6) and the key-frame flag.
constexpr uint8_t kAsfStreamNumberMask = 0x7F;
constexpr uint8_t kAsfKeyFrame = 0x80;
// Replicated data the writer sends with every payload: media object size and presentation time.
constexpr uint32_t kAsfReplicatedSize = 8;
// A replicated data length of 1 marks compressed payloads.
constexpr uint32_t kAsfCompressedPayloads = 1;

constexpr uint32_t kAsfMaxStreamNumber = 127;

// The writer's packet layout: error correction (3 bytes), length type and property flags,
// padding length (word), send time, duration, payload flags.
constexpr uint32_t kAsfWriterPacketHeaderSize = 14;
// Per payload: stream, object number (byte), offset (dword), replicated length (byte), replicated
// data, payload length (word).
constexpr uint32_t kAsfWriterPayloadHeaderSize = 9 + kAsfReplicatedSize;
constexpr uint32_t kAsfWriterMaxPayloads = 63;
// Size code 1 byte for object number and replicated length, dword offset, byte stream number.
constexpr uint8_t kAsfWriterPropertyFlags =
    (1 << kAsfReplicatedShift) | (3 << kAsfOffsetShift) | (1 << kAsfObjectNumberShift) | (1 << kAsfStreamNumberShift);
// Several payloads with word lengths, a word padding length, no sequence or packet length.
constexpr uint8_t kAsfWriterLengthFlags = kAsfMultiplePayloads | (2 << kAsfPaddingShift);
constexpr uint8_t kAsfWriterPayloadFlags = 2 << kAsfPayloadLengthShift;

// Presentation times are milliseconds; the toolkit's times are 100 ns units.
constexpr uint64_t kAsfTicksPerMs = 10000;
