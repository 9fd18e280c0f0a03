/*
 * Builds synthetic savegame bytes: a 232-byte header of filler, five blocks each led by a 4-byte
 * little-endian size, then a sixth block's size, an unused value and a record count, followed by
 * 88-byte records. SavegameOffsets walks the same layout to say where each field lands, so the two
 * must change together. SampleRecords supplies records repeatable from a seed.
 */
#include "tools/savegame_writer/savegame_writer.h"

#include <stdio.h>
#include <string.h>

#include "platform/file_access.h"

static const size_t kHeaderBytes = 232;
static const size_t kRecordBytes = 88;

static void PutUint32(std::vector<unsigned char>* out, uint32_t value)
{
    for (int i = 0; i < 4; i++) {
        out->push_back((unsigned char)(value >> (8 * i)));
    }
}

static void PutFiller(std::vector<unsigned char>* out, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        // Each byte depends on its absolute offset in the file, so filler at offset 0 is 0xA5 and
        // the pattern never repeats within 256 bytes.
        out->push_back((unsigned char)(0xA5 ^ (out->size() & 0xFF)));
    }
}

SampleOffsets SavegameOffsets(const SampleLayout& layout)
{
    SampleOffsets at;
    size_t pos = kHeaderBytes;
    for (int i = 0; i < 5; i++) {
        at.blockSizeAt[i] = pos;
        // Each block costs its 4-byte size plus its content: with sizes 10 and 20 the second size
        // sits at 232 + 14 = 246.
        pos += 4 + layout.blockSizes[i];
    }
    at.block6SizeAt = pos;
    at.unusedValueAt = pos + 4;
    at.recordCountAt = pos + 8;
    at.firstRecordAt = pos + 12;
    return at;
}

std::vector<unsigned char> BuildSavegameWithCount(const SampleLayout& layout,
                                                  const std::vector<SampleRecord>& records,
                                                  int32_t statedCount)
{
    std::vector<unsigned char> out;
    PutFiller(&out, kHeaderBytes);
    for (int i = 0; i < 5; i++) {
        PutUint32(&out, layout.blockSizes[i]);
        PutFiller(&out, layout.blockSizes[i]);
    }
    PutUint32(&out, layout.block6Size);
    PutUint32(&out, layout.unusedValue);
    // The stated count need not match the records written, so a caller can build a file whose
    // count disagrees with its contents.
    PutUint32(&out, (uint32_t)statedCount);
    for (const SampleRecord& r : records) {
        size_t start = out.size();
        PutFiller(&out, kRecordBytes);
        // The record starts as filler; only the type byte and the three floats at offsets 6, 10
        // and 14 are overwritten, copied in the host's byte order.
        out[start] = r.type;
        memcpy(&out[start + 6], &r.x, 4);
        memcpy(&out[start + 10], &r.y, 4);
        memcpy(&out[start + 14], &r.z, 4);
    }
    return out;
}

std::vector<unsigned char> BuildSavegame(const SampleLayout& layout,
                                         const std::vector<SampleRecord>& records)
{
    return BuildSavegameWithCount(layout, records, (int32_t)records.size());
}

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    return ReplaceFileContents(path.c_str(), bytes.data(), bytes.size()) == kFileWritten;
}

// A small linear congruential generator: the same file on every build.
static uint32_t NextRandom(uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    // Congruential generators with a power-of-two modulus have weak low bits, so only the upper 24
    // are returned.
    return *state >> 8;
}

static float RandomIn(uint32_t* state, float low, float high)
{
    // Sixteen bits over 65535 reach both ends: 0 gives low, 0xFFFF gives high.
    return low + (high - low) * (float)(NextRandom(state) & 0xFFFF) / 65535.0f;
}

std::vector<SampleRecord> SampleRecords(int packages, int others, uint32_t start)
{
    std::vector<SampleRecord> records;
    uint32_t state = start;
    int total = packages + others;
    int packagesLeft = packages;
    for (int i = 0; i < total; i++) {
        // Selection sampling: exactly `packages` of the records are packages,
        // spread at random among the others.
        bool isPackage = (NextRandom(&state) % (unsigned)(total - i)) < (unsigned)packagesLeft;
        SampleRecord r;
        if (isPackage) {
            r.type = 154;
            packagesLeft--;
        } else {
            r.type = (unsigned char)(NextRandom(&state) % 150);
        }
        r.x = RandomIn(&state, -1950.0f, 1950.0f);
        r.y = RandomIn(&state, -1950.0f, 1950.0f);
        r.z = RandomIn(&state, 0.0f, 30.0f);
        records.push_back(r);
    }
    return records;
}
