// The tick kernel on SSE2, which every x86-64 has: 4 particles a vector.
#include "sim/tick_columns.h"

#if NIMBRAL_TICK_X86_64

#include <emmintrin.h>

#define NIMBRAL_TICK_TARGET
#include "sim/tick_kernel.h"

namespace {

// A mask lane is all ones or all zeros, which lets plain bitwise operations combine masks and pick
// values.
struct Sse2 {
    static constexpr int kWidth = 4;
    using Vector = __m128;
    using Mask = __m128;

    // Reads four floats whatever the count: with 6 particles the second block loads indices 4 to
    // 7, so the columns must reach that far. No alignment is needed.
    static Vector load(const float* from) { return _mm_loadu_ps(from); }
    static void store(float* to, Vector v) { _mm_storeu_ps(to, v); }
    static Vector broadcast(float value) { return _mm_set1_ps(value); }
    static Vector add(Vector a, Vector b) { return _mm_add_ps(a, b); }
    static Vector sub(Vector a, Vector b) { return _mm_sub_ps(a, b); }
    static Vector mul(Vector a, Vector b) { return _mm_mul_ps(a, b); }
    static Vector div(Vector a, Vector b) { return _mm_div_ps(a, b); }
    static Vector sqrt(Vector v) { return _mm_sqrt_ps(v); }

    // A vector holds only two doubles, so lanes 0-1 and 2-3 are widened, multiplied and rounded
    // apart, then joined in their old order.
    static Vector pull(Vector product)
    {
        const __m128d strength = _mm_set1_pd(kAttractionStrength);
        const __m128 low = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(product), strength));
        const __m128 high = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(product, product)), strength));
        return _mm_movelh_ps(low, high);
    }

    static Mask nonZero(Vector v) { return _mm_cmpneq_ps(v, _mm_setzero_ps()); }
    static __m128i laneIndex() { return _mm_setr_epi32(0, 1, 2, 3); }
    static Mask lanesAbove(int lane)
    {
        // For lane 1 this sets lanes 2 and 3; the cast keeps the bits.
        return _mm_castsi128_ps(_mm_cmpgt_epi32(laneIndex(), _mm_set1_epi32(lane)));
    }
    static Mask laneAt(int lane)
    {
        return _mm_castsi128_ps(_mm_cmpeq_epi32(laneIndex(), _mm_set1_epi32(lane)));
    }
    static Mask noLanes() { return _mm_setzero_ps(); }
    static Mask both(Mask a, Mask b) { return _mm_and_ps(a, b); }
    // The intrinsic inverts its first operand, hence the swapped arguments.
    static Mask butNot(Mask a, Mask b) { return _mm_andnot_ps(b, a); }

    static Vector select(Mask mask, Vector whereSet, Vector whereClear)
    {
        return _mm_or_ps(_mm_and_ps(mask, whereSet), _mm_andnot_ps(mask, whereClear));
    }
    // Elsewhere v + -0 and v - +0, which leave every value as it is.
    static Vector addWhere(Vector v, Mask mask, Vector term)
    {
        // A cleared lane needs -0 here, since -0 + +0 gives +0 and would lose the sign of v.
        return _mm_add_ps(v, select(mask, term, _mm_set1_ps(-0.0f)));
    }
    static Vector subWhere(Vector v, Mask mask, Vector term) { return _mm_sub_ps(v, _mm_and_ps(mask, term)); }
};

}  // namespace

void accumulateVelocitiesSse2(const TickColumns& columns)
{
    accumulateVelocities<Sse2>(columns);
}

#else

// Keeps the symbol defined on other processors; the velocities stay untouched.
void accumulateVelocitiesSse2(const TickColumns&) {}

#endif
