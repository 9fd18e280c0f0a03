// Feeds arbitrary bytes to the map import, as a picture of every format it
// takes: header, decoder, calibration, resampling and the map's BMP. Each
// input is calibrated at one world unit a pixel, so that a picture of any
// size reaches the decoder, and resampled into a small map to keep the
// runs fast. A refused input must leave no map; an accepted one must be a
// whole map file.
//
// A header may claim what the import's limits allow (1 GiB of pixels, 1.25
// GiB in all); beyond the fuzzer's memory budget such inputs are skipped
// here (the tests check the limits themselves).
#include <stdint.h>
#include <stdlib.h>

#include "image/import_map.h"
#include "image/map_bmp.h"

static const uint64_t kFuzzDecodingBytes = (uint64_t)64 << 20;
static const int kFuzzMapSide = 256;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PictureSize picture = {0, 0, 0, 0};
    if (ReadPictureHeader(data, size, &picture) == kPictureDecoded &&
        picture.decodedBytes + picture.decoderBytes > kFuzzDecodingBytes) {
        return 0;
    }
    int width = picture.width;
    int height = picture.height;
    MapImportRequest request = {};
    request.source = kCalibrateByWorld;
    request.world = {-1.0, -1.0, width - 1.0, height - 1.0};
    request.side = kFuzzMapSide;
    MapImport import;
    if (!ImportMapBytes(data, size, &request, &import)) {
        if (import.bmp != NULL || import.status == kMapImported) {
            abort();
        }
        return 0;
    }
    if (import.bmp == NULL || import.bmpSize != MapBmpSize(kFuzzMapSide) ||
        import.bmp[0] != 'B' || import.bmp[1] != 'M') {
        abort();
    }
    // Every byte of the map must be there: touch the last one.
    volatile unsigned char last = import.bmp[import.bmpSize - 1];
    (void)last;
    FreeMapImport(&import);
    return 0;
}
