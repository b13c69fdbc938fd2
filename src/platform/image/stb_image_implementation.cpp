// The image library is a single header; its implementation is compiled here with the program's
// own flags, so the fuzz and sanitizer builds instrument it too, and its allocations go through
// the decode budget.
#include "platform/image/image_decode_budget.h"

#define STBI_MALLOC(size) Platform::ImageDecodeBudget::Allocate(size)
#define STBI_REALLOC(block, size) Platform::ImageDecodeBudget::Reallocate(block, size)
#define STBI_FREE(block) Platform::ImageDecodeBudget::Free(block)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
