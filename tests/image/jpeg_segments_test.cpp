// The JPEG walk that keeps Huffman tables of more than 256 codes from stb's
// reader, as a table of segments: where the tables are, how they are cut,
// and what is not a JPEG at all.
#include "image/jpeg_segments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/image/picture_files.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// A marker segment: FF, code, a length that counts itself, the data.
Bytes Segment(uint8_t code, const Bytes& data)
{
    size_t length = data.size() + 2;
    Bytes out = {0xFF, code, (uint8_t)(length >> 8), (uint8_t)length};
    for (uint8_t b : data) {
        out.push_back(b);
    }
    return out;
}

// One Huffman table: class and id, sixteen counts, the code values.
Bytes Table(uint8_t classAndId, const std::vector<int>& counts)
{
    Bytes out = {classAndId};
    int total = 0;
    for (int i = 0; i < 16; i++) {
        int count = i < (int)counts.size() ? counts[i] : 0;
        out.push_back((uint8_t)count);
        total += count;
    }
    for (int i = 0; i < total; i++) {
        out.push_back(0x01);
    }
    return out;
}

Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& p : parts) {
        for (uint8_t b : p) {
            out.push_back(b);
        }
    }
    return out;
}

const Bytes kStart = {0xFF, 0xD8};
const Bytes kEnd = {0xFF, 0xD9};
// A scan header and entropy-coded data with a stuffed 0xFF and a restart.
const Bytes kScan = Join({Segment(0xDA, {1, 1, 0, 0, 63, 0}), {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD3, 0x56}});

struct SegmentCase {
    const char* name;
    Bytes bytes;
    int expected;
};

class JpegSegmentsTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(JpegSegmentsTest, RefusesTablesOfMoreThan256Codes)
{
    const SegmentCase& c = GetParam();
    EXPECT_EQ(JpegHuffmanTablesFit(c.bytes.data(), c.bytes.size()), c.expected);
}

Bytes Cut(Bytes bytes, size_t less)
{
    bytes.resize(bytes.size() - less);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegSegmentsTest,
    ::testing::Values(
        SegmentCase{"real_picture", EncodePicture(MakePicture(40, 30, Rgb{9, 99, 199}), kTestJpeg), 1},
        SegmentCase{"256_codes", Join({kStart, Segment(0xC4, Table(0x10, {0, 0, 0, 0, 0, 0, 0, 0, 256 - 255, 255})), kEnd}), 1},
        SegmentCase{"257_codes", Join({kStart, Segment(0xC4, Table(0x10, {0, 0, 0, 0, 0, 0, 0, 0, 2, 255})), kEnd}), 0},
        SegmentCase{"second_table_too_many",
                    Join({kStart, Segment(0xC4, Join({Table(0x00, {1, 2}), Table(0x11, {200, 200})})), kEnd}), 0},
        // Between scans, as a progressive picture has them.
        SegmentCase{"after_a_scan",
                    Join({kStart, Segment(0xC4, Table(0x00, {3})), kScan,
                          Segment(0xC4, Table(0x10, {255, 255})), kScan, kEnd}), 0},
        SegmentCase{"fill_bytes_before_the_start",
                    Join({{0xFF, 0xFF, 0xFF}, kStart, Segment(0xC4, Table(0x10, {255, 2})), kEnd}), 0},
        SegmentCase{"fill_bytes_before_a_marker",
                    Join({kStart, {0xFF, 0xFF}, Segment(0xC4, Table(0x10, {255, 2})), kEnd}), 0},
        // The segment's length runs past its tables: the reader reads on,
        // into whatever follows, as counts.
        SegmentCase{"length_past_the_tables",
                    Join({kStart, {0xFF, 0xC4, 0x00, 0x16}, Table(0x00, {1}), {0x10, 255, 255}, kEnd}), 0},
        // Cut inside the counts: those present still count, the missing are 0.
        SegmentCase{"cut_in_the_counts", Cut(Join({kStart, Segment(0xC4, Table(0x10, {0, 255, 255}))}), 510), 0},
        SegmentCase{"cut_before_the_counts", Cut(Join({kStart, Segment(0xC4, Table(0x10, {255, 255}))}), 526), 1},
        SegmentCase{"not_a_jpeg", {0x89, 'P', 'N', 'G', 0xFF, 0xC4, 0, 19, 0x10, 255, 255}, 1},
        SegmentCase{"empty", {}, 1},
        SegmentCase{"start_only", kStart, 1},
        SegmentCase{"garbage_after_start", Join({kStart, {1, 2, 3}}), 1},
        // The reader looks past bytes between segments for the next marker.
        SegmentCase{"garbage_before_the_tables",
                    Join({kStart, {1, 2, 3, 0xD8}, Segment(0xC4, Table(0x10, {200, 200})), kEnd}), 0},
        SegmentCase{"length_below_2", Join({kStart, {0xFF, 0xC4, 0x00, 0x01}}), 1}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

}  // namespace
