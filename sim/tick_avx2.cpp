// The tick kernel on AVX2: 8 particles a vector. Built with a target attribute,
// so the rest of the program stays runnable on any x86-64.
#include "sim/tick_columns.h"

#if NIMBRAL_TICK_X86_64

#include <immintrin.h>

// Asks for avx2 without fma, since a fused multiply-add rounds once where the plain step rounds
// twice.
#define NIMBRAL_TICK_TARGET __attribute__((target("avx2")))
#include "sim/tick_kernel.h"

namespace {

struct Avx2 {
    static constexpr int kWidth = 8;
    using Vector = __m256;
    using Mask = __m256;

    // The unaligned forms of load and store put no alignment demand on the scratch buffer.
    NIMBRAL_TICK_TARGET static Vector load(const float* from) { return _mm256_loadu_ps(from); }
    NIMBRAL_TICK_TARGET static void store(float* to, Vector v) { _mm256_storeu_ps(to, v); }
    NIMBRAL_TICK_TARGET static Vector broadcast(float value) { return _mm256_set1_ps(value); }
    NIMBRAL_TICK_TARGET static Vector add(Vector a, Vector b) { return _mm256_add_ps(a, b); }
    NIMBRAL_TICK_TARGET static Vector sub(Vector a, Vector b) { return _mm256_sub_ps(a, b); }
    NIMBRAL_TICK_TARGET static Vector mul(Vector a, Vector b) { return _mm256_mul_ps(a, b); }
    NIMBRAL_TICK_TARGET static Vector div(Vector a, Vector b) { return _mm256_div_ps(a, b); }
    NIMBRAL_TICK_TARGET static Vector sqrt(Vector v) { return _mm256_sqrt_ps(v); }

    // The plain step multiplies by the strength in double and then rounds to float, and a float
    // constant could round differently. So the eight products are split into halves of four,
    // widened to double, scaled, narrowed and joined again.
    NIMBRAL_TICK_TARGET static Vector pull(Vector product)
    {
        const __m256d strength = _mm256_set1_pd(kAttractionStrength);
        const __m128 lowHalf = _mm256_castps256_ps128(product);
        const __m128 highHalf = _mm256_extractf128_ps(product, 1);
        const __m128 low = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(lowHalf), strength));
        const __m128 high = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(highHalf), strength));
        // The cast leaves the upper four lanes undefined until the insert fills them.
        return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
    }

    // The unordered comparison counts NaN as nonzero, just as the plain step's test for distance 0
    // lets NaN through. Both +0 and -0 count as zero.
    NIMBRAL_TICK_TARGET static Mask nonZero(Vector v)
    {
        return _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_NEQ_UQ);
    }
    NIMBRAL_TICK_TARGET static __m256i laneIndex() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
    // Lane 2 gives lanes 3 to 7, lane 7 gives none, and -1 would give all eight.
    NIMBRAL_TICK_TARGET static Mask lanesAbove(int lane)
    {
        return _mm256_castsi256_ps(_mm256_cmpgt_epi32(laneIndex(), _mm256_set1_epi32(lane)));
    }
    NIMBRAL_TICK_TARGET static Mask laneAt(int lane)
    {
        return _mm256_castsi256_ps(_mm256_cmpeq_epi32(laneIndex(), _mm256_set1_epi32(lane)));
    }
    NIMBRAL_TICK_TARGET static Mask noLanes() { return _mm256_setzero_ps(); }
    NIMBRAL_TICK_TARGET static Mask both(Mask a, Mask b) { return _mm256_and_ps(a, b); }
    // The intrinsic inverts its first operand, hence the swapped arguments.
    NIMBRAL_TICK_TARGET static Mask butNot(Mask a, Mask b) { return _mm256_andnot_ps(b, a); }

    NIMBRAL_TICK_TARGET static Vector select(Mask mask, Vector whereSet, Vector whereClear)
    {
        // The blend looks only at each lane's sign bit, which the masks here set or clear along
        // with all the others.
        return _mm256_blendv_ps(whereClear, whereSet, mask);
    }
    // Elsewhere v + -0 and v - +0, which leave every value as it is.
    NIMBRAL_TICK_TARGET static Vector addWhere(Vector v, Mask mask, Vector term)
    {
        // Adding +0 instead would turn a velocity of -0 into +0 and break the bit-for-bit match.
        return _mm256_add_ps(v, _mm256_blendv_ps(_mm256_set1_ps(-0.0f), term, mask));
    }
    NIMBRAL_TICK_TARGET static Vector subWhere(Vector v, Mask mask, Vector term)
    {
        // Clearing all bits of a lane yields +0, the neutral term for subtraction, so a plain AND
        // is enough here.
        return _mm256_sub_ps(v, _mm256_and_ps(mask, term));
    }
};

}  // namespace

NIMBRAL_TICK_TARGET void accumulateVelocitiesAvx2(const TickColumns& columns)
{
    accumulateVelocities<Avx2>(columns);
}

#else

// Keeps the call in tickParticlesOn linking on other processors, where tickPathSupported accepts
// only the plain path.
void accumulateVelocitiesAvx2(const TickColumns&) {}

#endif
