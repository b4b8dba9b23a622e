// OpenGL 3.3 core entry points, straight from the system's GL library (no loader). Private to
// engine/render: only its .cpp files include this.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
