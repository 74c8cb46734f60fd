#pragma once
// The one place GL headers come in (OpenGL ES 3.0 as SDL and EGL create it).
#include <GLES3/gl3.h>
