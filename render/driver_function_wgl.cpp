#include "render/driver_function.h"

#include <windows.h>

#include <cstdint>

DriverFunction driverFunction(const char* name)
{
    const PROC found = wglGetProcAddress(name);
    // Some drivers return small numbers or -1 instead of null for a name they lack.
    const auto address = reinterpret_cast<std::intptr_t>(found);
    if (address >= -1 && address <= 3)
        return nullptr;
    return reinterpret_cast<DriverFunction>(found);
}
