// The map import against ImageMagick doing the same resize: an 8192 x 8192
// PNG and a 4000 x 3000 JPEG made into a 4096 x 4096 BMP, each timed as a
// child process from start to written file, the same way for both:
//   ours:   a forked child runs ImportMapPicture and writes the map with
//           ReplaceFileContents;
//   theirs: convert IN -resize 4096x4096! BMP3:OUT.
// The children's peak resident size (ru_maxrss) is reported beside the
// picture's decoded size: the import should stay below three times it.
//
// Then the hostile pictures the tests make (tests/image/hostile_pictures.h),
// each imported the same way: refused or imported, each must take no more
// than a few seconds and 1.5 GB.
//
// The pictures are made once per run with stb's image writer: a smooth
// gradient with some detail (a grid of thin lines, rings and a little
// noise), as a map drawn by hand or rendered would have. Making the PNG
// takes a while.
//   build/bench/bench_map_import --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "image/import_map.h"
#include "platform/file_access.h"
#include "tests/image/hostile_pictures.h"
#include "tests/image/picture_files.h"

namespace {

std::string g_folder;

struct BenchPicture {
    const char* name;
    int width;
    int height;
    bool png;
    MapCalibrationSource source;
};

const BenchPicture kPng = {"world.png", 8192, 8192, true, kCalibrateAsSquare};
// Not square: both tools stretch it over the whole map.
const BenchPicture kJpeg = {"world.jpg", 4000, 3000, false, kCalibrateByWorld};

std::string PathOf(const char* name)
{
    return g_folder + "/" + name;
}

// Colour that changes smoothly over the picture, with lines every 256
// pixels, rings around the middle and a little noise.
void PaintPicture(int width, int height, std::vector<unsigned char>* rgb)
{
    rgb->resize((size_t)width * height * 3);
    unsigned noise = 12345;
    for (int y = 0; y < height; y++) {
        unsigned char* row = rgb->data() + (size_t)y * width * 3;
        double fy = (double)y / height;
        for (int x = 0; x < width; x++) {
            double fx = (double)x / width;
            double dx = fx - 0.5;
            double dy = fy - 0.5;
            double ring = 0.5 + 0.5 * sin(sqrt(dx * dx + dy * dy) * 180.0);
            noise = noise * 1103515245u + 12345u;
            int jitter = (int)((noise >> 16) % 9) - 4;
            int r = (int)(40 + 150 * fx + 40 * ring) + jitter;
            int g = (int)(80 + 120 * fy + 30 * ring) + jitter;
            int b = (int)(120 + 60 * (1 - fx) * fy) + jitter;
            if (x % 256 < 2 || y % 256 < 2) {
                r = g = b = 30;
            }
            unsigned char* p = row + (size_t)x * 3;
            p[0] = (unsigned char)(r < 0 ? 0 : r > 255 ? 255 : r);
            p[1] = (unsigned char)(g < 0 ? 0 : g > 255 ? 255 : g);
            p[2] = (unsigned char)(b < 0 ? 0 : b > 255 ? 255 : b);
        }
    }
}

bool MakePicture(const BenchPicture& picture)
{
    std::string path = PathOf(picture.name);
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        return true;
    }
    std::vector<unsigned char> rgb;
    PaintPicture(picture.width, picture.height, &rgb);
    fprintf(stderr, "bench_map_import: writing %s (%d x %d)\n", path.c_str(), picture.width,
            picture.height);
    if (picture.png) {
        return stbi_write_png(path.c_str(), picture.width, picture.height, 3, rgb.data(),
                              picture.width * 3) != 0;
    }
    return stbi_write_jpg(path.c_str(), picture.width, picture.height, 3, rgb.data(), 90) != 0;
}

// The import as the tool runs it: picture file in, map file out. A refusal
// fails unless `refusalIsFine`.
int ImportInChild(const std::string& in, MapCalibrationSource source, const std::string& out,
                  bool refusalIsFine)
{
    MapImportRequest request = {};
    request.source = source;
    request.world = {-2048, -2048, 2048, 2048};
    request.side = 4096;
    MapImport import;
    if (!ImportMapPicture(in.c_str(), &request, &import)) {
        return refusalIsFine ? 0 : 1;
    }
    int written = ReplaceFileContents(out.c_str(), import.bmp, import.bmpSize) == kFileWritten;
    FreeMapImport(&import);
    return written ? 0 : 1;
}

// Waits for the child and returns its peak resident size in kilobytes, or
// -1 when it failed.
long WaitForChild(pid_t pid)
{
    int status = 0;
    struct rusage usage = {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

long RunChild(const BenchPicture& picture, bool ours, const std::string& out)
{
    fflush(NULL);
    pid_t pid = fork();
    if (pid == 0) {
        std::string in = PathOf(picture.name);
        if (ours) {
            _exit(ImportInChild(in, picture.source, out, false));
        }
        std::string target = "BMP3:" + out;
        execlp("convert", "convert", in.c_str(), "-resize", "4096x4096!", target.c_str(),
               (char*)NULL);
        _exit(127);
    }
    return WaitForChild(pid);
}

void RunImport(benchmark::State& state, const BenchPicture& picture, bool ours)
{
    if (!MakePicture(picture)) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    std::string out = PathOf(ours ? "ours.bmp" : "theirs.bmp");
    long peak = 0;
    for (auto _ : state) {
        peak = RunChild(picture, ours, out);
        if (peak < 0) {
            state.SkipWithError(ours ? "the import failed" : "convert failed or is missing");
            return;
        }
    }
    double decodedMiB = (double)picture.width * picture.height * 3 / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peak / 1024.0;
    state.counters["decoded_MiB"] = decodedMiB;
    state.counters["peak_per_decoded"] = peak / 1024.0 / decodedMiB;
    remove(out.c_str());
}

void BM_ImportPng8192(benchmark::State& state)
{
    RunImport(state, kPng, true);
}

void BM_ConvertPng8192(benchmark::State& state)
{
    RunImport(state, kPng, false);
}

void BM_ImportJpeg4000x3000(benchmark::State& state)
{
    RunImport(state, kJpeg, true);
}

void BM_ConvertJpeg4000x3000(benchmark::State& state)
{
    RunImport(state, kJpeg, false);
}

// A hostile picture, written once, imported over the whole map.
struct HostileBench {
    const char* name;
    Bytes (*make)();
};

Bytes Progressive18900() { return ClaimingJpeg(18900, 18900, 3, true, 16); }
Bytes CmykProgressive18900() { return ClaimingJpeg(18900, 18900, 4, true, 16); }
Bytes EmptyScans()
{
    TestPicture picture = MakePicture(4096, 4096, Rgb{200, 180, 40});
    FillRect(&picture, 0, 0, 4096, 1024, Rgb{20, 60, 160});
    return WithEmptyScans(EncodePicture(picture, kTestJpeg), 600);
}
Bytes Rgba16Png16000() { return ZeroPng(16000, 16000, 6, 16); }
Bytes Rgb8Png1GB() { return ZeroPng(18900, 18900, 2, 8); }
Bytes NoFrameGif() { return GifWithoutFrame(16384, 16384); }
Bytes Overflowing() { return OverflowingJpeg(); }
Bytes ManyScans() { return EncodeJpegInBands(MakePicture(2048, 2048, Rgb{9, 9, 9}), 63); }
Bytes CutJpeg() { return CutInHalf(EncodePicture(MakePicture(2048, 2048, Rgb{9, 99, 9}), kTestJpeg)); }

void RunHostile(benchmark::State& state, const HostileBench& picture)
{
    std::string in = PathOf(picture.name);
    struct stat info;
    if (stat(in.c_str(), &info) != 0) {
        Bytes bytes = picture.make();
        if (!WritePictureFile(in, bytes)) {
            state.SkipWithError("the picture could not be written");
            return;
        }
    }
    std::string out = PathOf("hostile.bmp");
    long peak = 0;
    for (auto _ : state) {
        fflush(NULL);
        pid_t pid = fork();
        if (pid == 0) {
            _exit(ImportInChild(in, kCalibrateByWorld, out, true));
        }
        peak = WaitForChild(pid);
        if (peak < 0) {
            state.SkipWithError("the import ended badly");
            return;
        }
    }
    state.counters["peak_MiB"] = peak / 1024.0;
    remove(out.c_str());
    remove(in.c_str());
}

const HostileBench kHostile[] = {
    {"progressive_18900.jpg", Progressive18900},
    {"cmyk_progressive_18900.jpg", CmykProgressive18900},
    {"baseline_4096_600_empty_scans.jpg", EmptyScans},
    {"rgba16_16000.png", Rgba16Png16000},
    {"rgb8_1_07_gb.png", Rgb8Png1GB},
    {"no_frame_16384.gif", NoFrameGif},
    {"dc_overflow.jpg", Overflowing},
    {"190_scans.jpg", ManyScans},
    {"cut_2048.jpg", CutJpeg},
};

// Seconds per run: a few runs make a repetition.
BENCHMARK(BM_ImportPng8192)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ConvertPng8192)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ImportJpeg4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ConvertJpeg4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void RegisterHostile()
{
    for (const HostileBench& picture : kHostile) {
        std::string name = std::string("BM_ImportHostile/") + picture.name;
        benchmark::RegisterBenchmark(name.c_str(), RunHostile, picture)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

void RemoveFolder()
{
    for (const char* name : {kPng.name, kJpeg.name, "ours.bmp", "theirs.bmp"}) {
        remove(PathOf(name).c_str());
    }
    rmdir(g_folder.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    char folder[] = "/tmp/hm-bench-map-XXXXXX";
    if (mkdtemp(folder) == NULL) {
        fprintf(stderr, "bench_map_import: no folder for the pictures\n");
        return 1;
    }
    g_folder = folder;
    RegisterHostile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveFolder();
    return 0;
}
