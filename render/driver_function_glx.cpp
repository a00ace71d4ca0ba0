/*
 * Asks GLX for the address; the cast fits its unsigned-byte name parameter.
 */
#include "render/driver_function.h"

#include <GL/glx.h>

DriverFunction driverFunction(const char* name)
{
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}
