#pragma once
// The renderer's GL in the browser: WebGL2, which emscripten declares as OpenGL ES 3.0.
#include <GLES3/gl3.h>
