// Pictures made to hurt the map import, small files with huge claims and
// worse, written by the tests, the benchmark and the maker of the fuzzer's starting corpus
// alike. Each is a whole file's bytes.
#ifndef HM_TESTS_IMAGE_HOSTILE_PICTURES_H
#define HM_TESTS_IMAGE_HOSTILE_PICTURES_H

#include <stdint.h>

#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

// A valid PNG whose every sample is 0, of any size: its data is one
// deflate block of runs, about 13 bits for each 258 bytes of rows, so a
// gigabyte of pixels takes a few megabytes. colourType and depth as PNG
// has them (2 RGB, 6 RGBA; 8 or 16).
Bytes ZeroPng(uint32_t width, uint32_t height, int colourType, int depth);

// A JPEG of headers only, claiming width x height pixels of `components`
// components, baseline or progressive, with `dataBytes` bytes of scan data
// (zeros: every block's coefficients 0) and the end marker.
Bytes ClaimingJpeg(int width, int height, int components, bool progressive, size_t dataBytes);

// A baseline JPEG whose DC values add up far beyond a 16-bit coefficient,
// with a 16-bit quantisation step of 4351: what overflows a decoder that
// multiplies them in an int.
Bytes OverflowingJpeg();

// `jpeg` with `count` scans of no data put before its end marker.
Bytes WithEmptyScans(const Bytes& jpeg, int count);

// The first half of `jpeg`, with an end marker appended.
Bytes CutInHalf(const Bytes& jpeg);

// A GIF of a width x height screen and no frame.
Bytes GifWithoutFrame(int width, int height);

// A hostile picture and its name, for tables and the fuzzer's starting corpus.
struct HostilePicture {
    std::string name;
    Bytes bytes;
};

// The small ones (each at most a few kilobytes): the claims and the
// decoder's overflow.
std::vector<HostilePicture> SmallHostilePictures();

#endif
