// GL and window-system functions beyond GL 1.1, which Windows' opengl32.dll
// does not export and no system promises to link: fetched from the current
// context's driver at run time, here alone, one implementation per platform.
#pragma once

// The neutral function type a fetched address is handed over as; the caller
// casts it to the real signature.
using DriverFunction = void (*)();

// The current context's function of this name, or null where the driver says
// it has none. GLX hands out an address for any name at all, so a caller asks
// only for what the context's version or extensions promise.
DriverFunction driverFunction(const char* name);
// The signature of driverFunction, for callers that take the lookup as a
// parameter.
using DriverFunctionLookup = DriverFunction (*)(const char* name);
