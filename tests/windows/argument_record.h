// The library of the late-loading check (argument_record_dll.cpp) as its caller
// sees it: a function whose first four arguments, two floats and two doubles,
// come in the float registers, and what its last call got.
#pragma once

#include <cstdint>
#include <cstring>

#ifdef ARGUMENT_RECORD_DLL
#define ARGUMENT_RECORD_API extern "C" __declspec(dllexport)
#else
#define ARGUMENT_RECORD_API extern "C" __declspec(dllimport)
#endif

constexpr char kArgumentRecordLibrary[] = "ArgumentRecord.dll";

// Each argument's bits, as the function got them.
struct RecordedArguments {
    std::uint32_t first;
    std::uint64_t second;
    std::uint32_t third;
    std::uint64_t fourth;
    std::uint32_t fifth;  // on the stack
    std::uint64_t sixth;  // on the stack
};

template <typename Bits, typename Value> Bits bitsOf(Value value)
{
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The record of a call with these arguments.
inline RecordedArguments recordOf(float first, double second, float third, double fourth, float fifth,
                                  double sixth)
{
    return {bitsOf<std::uint32_t>(first),  bitsOf<std::uint64_t>(second), bitsOf<std::uint32_t>(third),
            bitsOf<std::uint64_t>(fourth), bitsOf<std::uint32_t>(fifth),  bitsOf<std::uint64_t>(sixth)};
}

ARGUMENT_RECORD_API void recordArguments(float first, double second, float third, double fourth, float fifth,
                                         double sixth);
ARGUMENT_RECORD_API const RecordedArguments* recordedArguments();
