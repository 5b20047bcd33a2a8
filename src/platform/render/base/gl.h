#pragma once
// OpenGL 3.3 core entry points. Mesa and GLVND export them directly, so no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>
