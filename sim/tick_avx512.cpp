// The tick kernel on AVX-512: 16 particles a vector. Built with a target
// attribute, so the rest of the program stays runnable on any x86-64.
#include "sim/tick_columns.h"

#if NIMBRAL_TICK_X86_64

// The compiler's own AVX-512 headers give their unused pass-through operands an
// undefined value, which GCC 12 reports as maybe uninitialized where they inline.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

// Names avx512f alone, the one feature tickPathSupported checks for this path, so the code below
// must keep to instructions of that subset.
#define NIMBRAL_TICK_TARGET __attribute__((target("avx512f")))
#include "sim/tick_kernel.h"

namespace {

struct Avx512 {
    static constexpr int kWidth = 16;
    using Vector = __m512;
    using Mask = __mmask16;

    NIMBRAL_TICK_TARGET static Vector load(const float* from) { return _mm512_loadu_ps(from); }
    NIMBRAL_TICK_TARGET static void store(float* to, Vector v) { _mm512_storeu_ps(to, v); }
    NIMBRAL_TICK_TARGET static Vector broadcast(float value) { return _mm512_set1_ps(value); }
    NIMBRAL_TICK_TARGET static Vector add(Vector a, Vector b) { return _mm512_add_ps(a, b); }
    NIMBRAL_TICK_TARGET static Vector sub(Vector a, Vector b) { return _mm512_sub_ps(a, b); }
    NIMBRAL_TICK_TARGET static Vector mul(Vector a, Vector b) { return _mm512_mul_ps(a, b); }
    NIMBRAL_TICK_TARGET static Vector div(Vector a, Vector b) { return _mm512_div_ps(a, b); }
    NIMBRAL_TICK_TARGET static Vector sqrt(Vector v) { return _mm512_sqrt_ps(v); }

    // Scales in double and rounds once to float, as the plain step does. Sixteen floats fill two
    // vectors of eight doubles, so each half is widened, multiplied and narrowed on its own.
    NIMBRAL_TICK_TARGET static Vector pull(Vector product)
    {
        const __m512d strength = _mm512_set1_pd(kAttractionStrength);
        const __m256 low = _mm512_castps512_ps256(product);
        // The extract of eight floats as such belongs to AVX512DQ, so the upper half travels as
        // four doubles. The casts only relabel the bits and convert nothing.
        const __m256 high = _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(product), 1));
        const __m256 pullLow = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(low), strength));
        const __m256 pullHigh = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(high), strength));
        // The upper half is undefined after the widening cast, and the insert then overwrites it.
        return _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(pullLow)),
                                                   _mm256_castps_pd(pullHigh), 1));
    }

    NIMBRAL_TICK_TARGET static Mask nonZero(Vector v)
    {
        // NaN compares as nonzero here, so a pair at a NaN distance stays in the sum, as in the
        // plain step.
        return _mm512_cmp_ps_mask(v, _mm512_setzero_ps(), _CMP_NEQ_UQ);
    }
    // The shift runs in 32 bits and the cast drops what passes bit 15: lane 3 gives 0xFFFF0, cut
    // to 0xFFF0, which is lanes 4 to 15. Lane 15 gives an empty mask.
    static Mask lanesAbove(int lane) { return static_cast<Mask>(0xFFFFu << (lane + 1)); }
    static Mask laneAt(int lane) { return static_cast<Mask>(1u << lane); }
    static Mask noLanes() { return 0; }
    static Mask both(Mask a, Mask b) { return a & b; }
    // The complement is taken as an int and sets the high bits too, which the AND with a clears
    // again.
    static Mask butNot(Mask a, Mask b) { return static_cast<Mask>(a & ~b); }

    NIMBRAL_TICK_TARGET static Vector select(Mask mask, Vector whereSet, Vector whereClear)
    {
        // The blend takes its last operand where the mask bit is set, so whereClear comes first.
        return _mm512_mask_blend_ps(mask, whereClear, whereSet);
    }
    NIMBRAL_TICK_TARGET static Vector addWhere(Vector v, Mask mask, Vector term)
    {
        // Lanes outside the mask are copied from v unchanged, so no neutral zero is needed and a
        // -0 keeps its sign.
        return _mm512_mask_add_ps(v, mask, v, term);
    }
    NIMBRAL_TICK_TARGET static Vector subWhere(Vector v, Mask mask, Vector term)
    {
        return _mm512_mask_sub_ps(v, mask, v, term);
    }
};

}  // namespace

// Needs a processor with avx512f, so callers must check tickPathSupported before choosing this
// path.
NIMBRAL_TICK_TARGET void accumulateVelocitiesAvx512(const TickColumns& columns)
{
    accumulateVelocities<Avx512>(columns);
}

#else

// Leaves the velocities as they are; it exists so that the dispatch in tickParticlesOn links where
// the vector paths are not offered.
void accumulateVelocitiesAvx512(const TickColumns&) {}

#endif
