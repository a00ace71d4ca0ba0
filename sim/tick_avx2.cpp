// The tick kernel for AVX2: 8 particles a vector, each lane summing its own
// partners in plain order (see tick_fast.cpp).
#include "sim/tick_columns.h"

#if defined(__x86_64__) || defined(_M_X64)

#include <immintrin.h>

#include "sim/step.h"
#include "sim/tick_partner.h"

#define NIMBRAL_AVX2 __attribute__((target("avx2")))

namespace {

constexpr int kWidth = 8;

struct Lanes {
    __m256 x, y, z, mass, invMass;
    __m256 vx, vy, vz;
};

// static_cast<float>(product * kAttractionStrength) with the multiply in double.
NIMBRAL_AVX2 inline __m256 pullOf(__m256 product)
{
    const __m256d strength = _mm256_set1_pd(kAttractionStrength);
    const __m128 pullLow =
        _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(product)), strength));
    const __m128 pullHigh =
        _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(product, 1)), strength));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(pullLow), pullHigh, 1);
}

// later - earlier per lane, as the plain step takes the difference.
template <Partner side>
NIMBRAL_AVX2 inline __m256 difference(__m256 own, float partner, __m256 laterLanes)
{
    const __m256 other = _mm256_set1_ps(partner);
    if (side == Partner::kEarlier)
        return _mm256_sub_ps(own, other);
    if (side == Partner::kLater)
        return _mm256_sub_ps(other, own);
    return _mm256_blendv_ps(_mm256_sub_ps(other, own), _mm256_sub_ps(own, other), laterLanes);
}

// v + t where this lane is the earlier of the pair, v - t where it is the later
// one; at distance 0 it adds -0 or subtracts +0, which leave every value as it is.
template <Partner side>
NIMBRAL_AVX2 inline __m256 applied(__m256 v, __m256 term, __m256 apart, __m256 laterLanes)
{
    if (side == Partner::kEarlier)
        return _mm256_sub_ps(v, _mm256_and_ps(apart, term));
    if (side == Partner::kLater)
        return _mm256_add_ps(v, _mm256_blendv_ps(_mm256_set1_ps(-0.0f), term, apart));
    const __m256 added = _mm256_add_ps(v, _mm256_blendv_ps(_mm256_set1_ps(-0.0f), term, apart));
    const __m256 subtracted = _mm256_sub_ps(v, _mm256_and_ps(apart, term));
    return _mm256_blendv_ps(added, subtracted, laterLanes);
}

// The pair terms in two halves, so that the square root and division of the
// next partners are under way while the terms of this one are summed.
struct Pair {
    __m256 dx, dy, dz, inverse, partnerMass;
    __m256 apart;
};

template <Partner side>
NIMBRAL_AVX2 inline Pair preparePair(const Lanes& l, const TickColumns& c, int k, __m256 laterLanes)
{
    Pair p;
    p.dx = difference<side>(l.x, c.x[k], laterLanes);
    p.dy = difference<side>(l.y, c.y[k], laterLanes);
    p.dz = difference<side>(l.z, c.z[k], laterLanes);
    const __m256 squares = _mm256_add_ps(
        _mm256_add_ps(_mm256_mul_ps(p.dx, p.dx), _mm256_mul_ps(p.dy, p.dy)), _mm256_mul_ps(p.dz, p.dz));
    const __m256 distance = _mm256_sqrt_ps(squares);
    // Not "!= 0" as ordered: a NaN distance is summed, as in the plain step.
    p.apart = _mm256_cmp_ps(distance, _mm256_setzero_ps(), _CMP_NEQ_UQ);
    p.inverse = _mm256_div_ps(_mm256_set1_ps(1.0f), distance);
    p.partnerMass = _mm256_set1_ps(c.mass[k]);
    return p;
}

template <Partner side>
NIMBRAL_AVX2 inline void finishPair(Lanes& l, const Pair& p, __m256 laterLanes)
{
    const __m256 product = _mm256_mul_ps(p.inverse, _mm256_mul_ps(p.partnerMass, l.mass));
    const __m256 scale = _mm256_mul_ps(pullOf(product), l.invMass);
    l.vx = applied<side>(l.vx, _mm256_mul_ps(_mm256_mul_ps(p.dx, p.inverse), scale), p.apart, laterLanes);
    l.vy = applied<side>(l.vy, _mm256_mul_ps(_mm256_mul_ps(p.dy, p.inverse), scale), p.apart, laterLanes);
    l.vz = applied<side>(l.vz, _mm256_mul_ps(_mm256_mul_ps(p.dz, p.inverse), scale), p.apart, laterLanes);
}

// Partners begin .. end - 1, all on one side of every lane, in increasing order.
template <Partner side>
NIMBRAL_AVX2 inline void addPartners(Lanes& l, const TickColumns& c, int begin, int end, __m256 none)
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

NIMBRAL_AVX2 void accumulateVelocitiesAvx2(const TickColumns& c)
{
    const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 none = _mm256_setzero_ps();
    for (int first = 0; first < c.count; first += kWidth) {
        Lanes l{_mm256_loadu_ps(c.x + first),    _mm256_loadu_ps(c.y + first),
                _mm256_loadu_ps(c.z + first),    _mm256_loadu_ps(c.mass + first),
                _mm256_loadu_ps(c.invMass + first), _mm256_loadu_ps(c.vx + first),
                _mm256_loadu_ps(c.vy + first),   _mm256_loadu_ps(c.vz + first)};
        const int blockEnd = first + kWidth < c.count ? first + kWidth : c.count;
        addPartners<Partner::kEarlier>(l, c, 0, first, none);
        for (int k = first; k < blockEnd; ++k) {
            const __m256 laterLanes =
                _mm256_castsi256_ps(_mm256_cmpgt_epi32(laneIndex, _mm256_set1_epi32(k - first)));
            finishPair<Partner::kSameBlock>(l, preparePair<Partner::kSameBlock>(l, c, k, laterLanes),
                                            laterLanes);
        }
        addPartners<Partner::kLater>(l, c, blockEnd, c.count, none);
        _mm256_storeu_ps(c.vx + first, l.vx);
        _mm256_storeu_ps(c.vy + first, l.vy);
        _mm256_storeu_ps(c.vz + first, l.vz);
    }
    _mm256_zeroupper();
}

#else

void accumulateVelocitiesAvx2(const TickColumns&) {}

#endif
