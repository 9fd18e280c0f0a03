// hm-test-collect IN OUT N: writes OUT as IN with its first N packages
// collected (their records no longer packages), as the game's next save
// would hold them; for the end-to-end tests of a confirmed pickup.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <vector>

static uint32_t Uint32At(const std::vector<unsigned char>& bytes, size_t at)
{
    return (uint32_t)bytes[at] | ((uint32_t)bytes[at + 1] << 8) | ((uint32_t)bytes[at + 2] << 16) |
           ((uint32_t)bytes[at + 3] << 24);
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: hm-test-collect IN OUT N\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    int wanted = atoi(argv[3]);
    // The walk the viewer's reader makes: five size-prefixed blocks after
    // 232 bytes, block 6's size, one more value, the record count.
    size_t at = 232;
    for (int block = 0; block < 5; block++) {
        if (at + 4 > bytes.size()) {
            fprintf(stderr, "hm-test-collect: %s is no savegame\n", argv[1]);
            return 1;
        }
        at += 4 + Uint32At(bytes, at);
    }
    at += 8;
    if (at + 4 > bytes.size()) {
        fprintf(stderr, "hm-test-collect: %s is no savegame\n", argv[1]);
        return 1;
    }
    uint32_t count = Uint32At(bytes, at);
    at += 4;
    int collected = 0;
    for (uint32_t i = 0; i < count && collected < wanted && at + 88 <= bytes.size(); i++, at += 88) {
        if (bytes[at] == 154) {
            bytes[at] = 12;
            collected++;
        }
    }
    if (collected < wanted) {
        fprintf(stderr, "hm-test-collect: %s has only %d packages\n", argv[1], collected);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return out ? 0 : 1;
}
