// The image decoder's implementation, for the fuzz build only (the game links the package's).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
