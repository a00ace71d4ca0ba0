// The tick kernel for SSE2, which every x86-64 has: 4 particles a vector, each
// lane summing its own partners in plain order (see tick_fast.cpp).
#include "sim/tick_columns.h"

#if defined(__x86_64__) || defined(_M_X64)

#include <emmintrin.h>

#include "sim/step.h"
#include "sim/tick_partner.h"

namespace {

constexpr int kWidth = 4;

struct Lanes {
    __m128 x, y, z, mass, invMass;
    __m128 vx, vy, vz;
};

// static_cast<float>(product * kAttractionStrength) with the multiply in double.
inline __m128 pullOf(__m128 product)
{
    const __m128d strength = _mm_set1_pd(kAttractionStrength);
    const __m128 pullLow = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(product), strength));
    const __m128 pullHigh =
        _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(product, product)), strength));
    return _mm_movelh_ps(pullLow, pullHigh);
}

inline __m128 select(__m128 mask, __m128 whereSet, __m128 whereClear)
{
    return _mm_or_ps(_mm_and_ps(mask, whereSet), _mm_andnot_ps(mask, whereClear));
}

// later - earlier per lane, as the plain step takes the difference.
template <Partner side>
inline __m128 difference(__m128 own, float partner, __m128 laterLanes)
{
    const __m128 other = _mm_set1_ps(partner);
    if (side == Partner::kEarlier)
        return _mm_sub_ps(own, other);
    if (side == Partner::kLater)
        return _mm_sub_ps(other, own);
    return select(laterLanes, _mm_sub_ps(own, other), _mm_sub_ps(other, own));
}

// v + t where this lane is the earlier of the pair, v - t where it is the later
// one; at distance 0 it adds -0 or subtracts +0, which leave every value as it is.
template <Partner side>
inline __m128 applied(__m128 v, __m128 term, __m128 apart, __m128 laterLanes)
{
    const __m128 negativeZero = _mm_set1_ps(-0.0f);
    if (side == Partner::kEarlier)
        return _mm_sub_ps(v, _mm_and_ps(apart, term));
    if (side == Partner::kLater)
        return _mm_add_ps(v, select(apart, term, negativeZero));
    const __m128 added = _mm_add_ps(v, select(apart, term, negativeZero));
    const __m128 subtracted = _mm_sub_ps(v, _mm_and_ps(apart, term));
    return select(laterLanes, subtracted, added);
}

// The pair terms in two halves, so that the square root and division of the
// next partners are under way while the terms of this one are summed.
struct Pair {
    __m128 dx, dy, dz, inverse, partnerMass, apart;
};

template <Partner side>
inline Pair preparePair(const Lanes& l, const TickColumns& c, int k, __m128 laterLanes)
{
    Pair p;
    p.dx = difference<side>(l.x, c.x[k], laterLanes);
    p.dy = difference<side>(l.y, c.y[k], laterLanes);
    p.dz = difference<side>(l.z, c.z[k], laterLanes);
    const __m128 distance = _mm_sqrt_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(p.dx, p.dx), _mm_mul_ps(p.dy, p.dy)), _mm_mul_ps(p.dz, p.dz)));
    // cmpneq is true for NaN too: a NaN distance is summed, as in the plain step.
    p.apart = _mm_cmpneq_ps(distance, _mm_setzero_ps());
    p.inverse = _mm_div_ps(_mm_set1_ps(1.0f), distance);
    p.partnerMass = _mm_set1_ps(c.mass[k]);
    return p;
}

template <Partner side>
inline void finishPair(Lanes& l, const Pair& p, __m128 laterLanes)
{
    const __m128 product = _mm_mul_ps(p.inverse, _mm_mul_ps(p.partnerMass, l.mass));
    const __m128 scale = _mm_mul_ps(pullOf(product), l.invMass);
    l.vx = applied<side>(l.vx, _mm_mul_ps(_mm_mul_ps(p.dx, p.inverse), scale), p.apart, laterLanes);
    l.vy = applied<side>(l.vy, _mm_mul_ps(_mm_mul_ps(p.dy, p.inverse), scale), p.apart, laterLanes);
    l.vz = applied<side>(l.vz, _mm_mul_ps(_mm_mul_ps(p.dz, p.inverse), scale), p.apart, laterLanes);
}

// Partners begin .. end - 1, all on one side of every lane, in increasing order.
template <Partner side>
inline void addPartners(Lanes& l, const TickColumns& c, int begin, int end, __m128 none)
{
    if (end - begin < 2) {
        if (begin < end)
            finishPair<side>(l, preparePair<side>(l, c, begin, none), none);
        return;
    }
    Pair current = preparePair<side>(l, c, begin, none);
    Pair next = preparePair<side>(l, c, begin + 1, none);
    for (int k = begin + 2; k < end; ++k) {
        const Pair after = preparePair<side>(l, c, k, none);
        finishPair<side>(l, current, none);
        current = next;
        next = after;
    }
    finishPair<side>(l, current, none);
    finishPair<side>(l, next, none);
}

}  // namespace

void accumulateVelocitiesSse2(const TickColumns& c)
{
    const __m128i laneIndex = _mm_setr_epi32(0, 1, 2, 3);
    const __m128 none = _mm_setzero_ps();
    for (int first = 0; first < c.count; first += kWidth) {
        Lanes l{_mm_loadu_ps(c.x + first),    _mm_loadu_ps(c.y + first),
                _mm_loadu_ps(c.z + first),    _mm_loadu_ps(c.mass + first),
                _mm_loadu_ps(c.invMass + first), _mm_loadu_ps(c.vx + first),
                _mm_loadu_ps(c.vy + first),   _mm_loadu_ps(c.vz + first)};
        const int blockEnd = first + kWidth < c.count ? first + kWidth : c.count;
        addPartners<Partner::kEarlier>(l, c, 0, first, none);
        for (int k = first; k < blockEnd; ++k) {
            const __m128 laterLanes =
                _mm_castsi128_ps(_mm_cmpgt_epi32(laneIndex, _mm_set1_epi32(k - first)));
            finishPair<Partner::kSameBlock>(l, preparePair<Partner::kSameBlock>(l, c, k, laterLanes),
                                            laterLanes);
        }
        addPartners<Partner::kLater>(l, c, blockEnd, c.count, none);
        _mm_storeu_ps(c.vx + first, l.vx);
        _mm_storeu_ps(c.vy + first, l.vy);
        _mm_storeu_ps(c.vz + first, l.vz);
    }
}

#else

void accumulateVelocitiesSse2(const TickColumns&) {}

#endif
