// stb's image writer, compiled once for the whole tool (serve's JPEG
// snapshots use it).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
