// The one place where stb's single-header libraries are compiled. The engine
// links the importer and reuses them from here.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// A SWF embeds JPEG, PNG and GIF data only; without the other decoders, data
// that is none of these fails instead of passing for a headerless format.
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
// No SWF bitmap and no image the importer writes is larger; corrupt headers
// fail before their pixels are allocated.
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

// PNG output goes through the caller's writer, which reports failures.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
