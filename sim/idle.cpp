#include <GL/freeglut.h>

#include "app/view_state.h"
#include "sim/step.h"

void onIdle()
{
    if (running) {
        for (std::int32_t i = 0; i < kParticleCount; ++i)
            stepParticle(particles[i], i);
    }
    glutPostRedisplay();
}
