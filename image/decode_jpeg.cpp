// JPEG through libjpeg (libjpeg-turbo). The header is read by libjpeg up to
// the first scan, and from it:
// - a picture of several scans (progressive, or components in scans of
//   their own) keeps every coefficient until its last scan, 2 bytes a
//   coefficient: counted with the decoder's memory, and held to it by
//   libjpeg's own limit (max_memory_to_use), which it cannot exceed;
// - the first scan must find its data: every block of it takes at least a
//   bit, so a file whose bytes after the first scan's header are fewer than
//   the blocks over 8 cannot hold the picture it claims, and is cut short.
// While it decodes, a warning that data was lost (the data ends, a bad
// code) ends the decoding: libjpeg would go on with grey blocks. So does a
// scan past kMaxJpegScans.
//
// libjpeg reports errors through a long jump to the one function that set
// it; what the decoding made is held in one record and released by its
// caller.
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jerror.h>
#include <jpeglib.h>

#include "image/picture_formats.h"

// Bytes of a block of 64 coefficients.
static const uint64_t kBlockBytes = 64 * sizeof(JCOEF);
// libjpeg's tables and small buffers, whatever the picture's size.
static const uint64_t kJpegFixedBytes = (uint64_t)4 << 20;
// Rows of samples libjpeg keeps per component for upsampling and colour
// conversion, at most.
static const uint64_t kJpegRowsPerComponent = 64;

struct JpegDecoding {
    struct jpeg_error_mgr errors;  // first: libjpeg's handlers get this record
    struct jpeg_progress_mgr progress;
    jmp_buf jump;
    PictureDecodeResult failure;
    struct jpeg_decompress_struct jpeg;
    int created;
    unsigned char* pixels;
    unsigned char* row;
};

static JpegDecoding* DecodingOf(j_common_ptr jpeg)
{
    return (JpegDecoding*)(void*)jpeg->err;
}

static void Fail(JpegDecoding* decoding, PictureDecodeResult why)
{
    decoding->failure = why;
    longjmp(decoding->jump, 1);
}

static void FailOnError(j_common_ptr jpeg)
{
    JpegDecoding* decoding = DecodingOf(jpeg);
    switch (jpeg->err->msg_code) {
    case JERR_NO_BACKING_STORE:  // more memory than allowed
    case JERR_OUT_OF_MEMORY:
        Fail(decoding, kPictureNoMemory);
        break;
    case JERR_BAD_PRECISION:
    case JERR_NOT_COMPILED:
        Fail(decoding, kPictureUnsupported);
        break;
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
        Fail(decoding, kPictureCutShort);
        break;
    default:
        Fail(decoding, kPictureDamaged);
        break;
    }
}

// Warnings (level -1) that mean pixels were lost end the decoding; others
// (an unknown JFIF version, extra bytes between markers) are harmless.
static void FailOnLostData(j_common_ptr jpeg, int level)
{
    if (level >= 0) {
        return;
    }
    JpegDecoding* decoding = DecodingOf(jpeg);
    switch (jpeg->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_JPEG_EOF:
        Fail(decoding, kPictureCutShort);
        break;
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        Fail(decoding, kPictureDamaged);
        break;
    default:
        break;
    }
}

static void SayNothing(j_common_ptr jpeg)
{
    (void)jpeg;
}

static void CountScans(j_common_ptr jpeg)
{
    j_decompress_ptr decompress = (j_decompress_ptr)jpeg;
    if (decompress->input_scan_number > kMaxJpegScans) {
        Fail(DecodingOf(jpeg), kPictureTooManyScans);
    }
}

static uint64_t RoundUp(uint64_t value, uint64_t step)
{
    return (value + step - 1) / step * step;
}

// What the header says of the memory and the data the picture needs.
// Called with the header read, up to the first scan.
static PictureDecodeResult WeighHeader(const unsigned char* bytes, size_t size,
                                       j_decompress_ptr jpeg, PictureHeader* header)
{
    (void)bytes;
    (void)size;
    header->format = kFormatJpeg;
    header->width = (int)jpeg->image_width;
    header->height = (int)jpeg->image_height;
    header->bytesPerSample = 1;
    header->channels = 3;  // CMYK comes out as RGB too, through a row of its own
    if (jpeg->arith_code) {
        return kPictureUnsupported;
    }
    uint64_t coefficients = 0;
    for (int i = 0; i < jpeg->num_components; i++) {
        const jpeg_component_info* c = &jpeg->comp_info[i];
        coefficients += RoundUp(c->width_in_blocks, c->h_samp_factor) *
                        RoundUp(c->height_in_blocks, c->v_samp_factor) * kBlockBytes;
    }
    int severalScans = jpeg->progressive_mode || jpeg->comps_in_scan < jpeg->num_components;
    header->decoderBytes = (severalScans ? coefficients : 0) + kJpegFixedBytes +
                           (uint64_t)jpeg->image_width * jpeg->num_components *
                               kJpegRowsPerComponent;
    // A progressive picture starts with its DC coefficients.
    if (jpeg->progressive_mode && jpeg->Ss != 0) {
        return kPictureDamaged;
    }
    uint64_t blocks = 0;
    for (int i = 0; i < jpeg->comps_in_scan; i++) {
        const jpeg_component_info* c = jpeg->cur_comp_info[i];
        blocks += (uint64_t)c->width_in_blocks * c->height_in_blocks;
    }
    if ((uint64_t)jpeg->src->bytes_in_buffer * 8 < blocks) {
        return kPictureCutShort;
    }
    return kPictureDecoded;
}

// Sets the handlers and reads the header; may jump.
static PictureDecodeResult StartDecoding(JpegDecoding* d, const unsigned char* bytes,
                                         size_t size)
{
    d->jpeg.err = jpeg_std_error(&d->errors);
    d->errors.error_exit = FailOnError;
    d->errors.emit_message = FailOnLostData;
    d->errors.output_message = SayNothing;
    jpeg_create_decompress(&d->jpeg);
    d->created = 1;
    d->progress.progress_monitor = CountScans;
    d->jpeg.progress = &d->progress;
    jpeg_mem_src(&d->jpeg, bytes, (unsigned long)size);
    jpeg_read_header(&d->jpeg, TRUE);
    return kPictureDecoded;
}

static void EndDecoding(JpegDecoding* d)
{
    if (d->created) {
        jpeg_destroy_decompress(&d->jpeg);
    }
    free(d->row);
    d->row = NULL;
}

static PictureDecodeResult ReadHeaderOnce(JpegDecoding* d, const unsigned char* bytes,
                                          size_t size, PictureHeader* header)
{
    if (setjmp(d->jump) != 0) {
        // The size is told when the frame header was read before the fault.
        if (d->created && d->jpeg.image_width > 0 && d->jpeg.image_height > 0) {
            header->format = kFormatJpeg;
            header->width = (int)d->jpeg.image_width;
            header->height = (int)d->jpeg.image_height;
            header->channels = 3;
            header->bytesPerSample = 1;
        }
        return d->failure;
    }
    StartDecoding(d, bytes, size);
    return WeighHeader(bytes, size, &d->jpeg, header);
}

PictureDecodeResult ReadJpegHeader(const unsigned char* bytes, size_t size, PictureHeader* header)
{
    JpegDecoding decoding;
    memset(&decoding, 0, sizeof decoding);
    PictureDecodeResult result = ReadHeaderOnce(&decoding, bytes, size, header);
    EndDecoding(&decoding);
    // A header libjpeg could not read is no picture of ours.
    if (header->width <= 0 && result == kPictureDamaged) {
        return kPictureUnknown;
    }
    return result;
}

// Adobe's CMYK is stored inverted (255 is no ink), as most writers store it;
// without Adobe's marker the values are ink.
static void CmykToRgb(const unsigned char* cmyk, unsigned char* rgb, int width, int inverted)
{
    for (int x = 0; x < width; x++) {
        const unsigned char* in = cmyk + 4 * x;
        unsigned k = inverted ? in[3] : 255u - in[3];
        for (int c = 0; c < 3; c++) {
            unsigned v = inverted ? in[c] : 255u - in[c];
            rgb[3 * x + c] = (unsigned char)((v * k + 127) / 255);
        }
    }
}

static PictureDecodeResult ReadPixels(JpegDecoding* d, const unsigned char* bytes, size_t size,
                                      const PictureHeader* header)
{
    if (setjmp(d->jump) != 0) {
        return d->failure;
    }
    StartDecoding(d, bytes, size);
    PictureHeader again;
    memset(&again, 0, sizeof again);
    PictureDecodeResult weighed = WeighHeader(bytes, size, &d->jpeg, &again);
    if (weighed != kPictureDecoded || again.width != header->width ||
        again.height != header->height) {
        return weighed != kPictureDecoded ? weighed : kPictureDamaged;
    }
    d->jpeg.mem->max_memory_to_use = (long)header->decoderBytes;
    int cmyk = d->jpeg.jpeg_color_space == JCS_CMYK || d->jpeg.jpeg_color_space == JCS_YCCK;
    d->jpeg.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    d->jpeg.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&d->jpeg);
    if ((int)d->jpeg.output_width != header->width ||
        (int)d->jpeg.output_height != header->height ||
        d->jpeg.output_components != (cmyk ? 4 : 3)) {
        return kPictureDamaged;
    }
    size_t rowBytes = (size_t)header->width * 3;
    d->pixels = (unsigned char*)malloc(rowBytes * (size_t)header->height);
    if (d->pixels == NULL) {
        return kPictureNoMemory;
    }
    if (cmyk) {
        d->row = (unsigned char*)malloc((size_t)header->width * 4);
        if (d->row == NULL) {
            return kPictureNoMemory;
        }
    }
    while (d->jpeg.output_scanline < d->jpeg.output_height) {
        unsigned char* out = d->pixels + rowBytes * d->jpeg.output_scanline;
        JSAMPROW row = cmyk ? d->row : out;
        if (jpeg_read_scanlines(&d->jpeg, &row, 1) != 1) {
            return kPictureCutShort;
        }
        if (cmyk) {
            CmykToRgb(d->row, out, header->width, d->jpeg.saw_Adobe_marker);
        }
    }
    // What follows the last row (the end marker, or scans a one-scan
    // picture does not use) is left unread.
    return kPictureDecoded;
}

PictureDecodeResult DecodeJpeg(const unsigned char* bytes, size_t size,
                               const PictureHeader* header, unsigned char** pixels)
{
    JpegDecoding decoding;
    memset(&decoding, 0, sizeof decoding);
    PictureDecodeResult result = ReadPixels(&decoding, bytes, size, header);
    EndDecoding(&decoding);
    if (result != kPictureDecoded) {
        free(decoding.pixels);
        decoding.pixels = NULL;
    }
    *pixels = decoding.pixels;
    return result;
}
