// The tick kernel for AVX-512: 16 particles a vector, each lane summing its own
// partners in plain order (see tick_fast.cpp). Built with a target attribute, so
// the rest of the program stays runnable on any x86-64.
#include "sim/tick_columns.h"

#if defined(__x86_64__) || defined(_M_X64)

#include <immintrin.h>

// The compiler's own AVX-512 headers give their unused pass-through operands an
// undefined value, which GCC 12 reports as maybe uninitialized where they inline.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "sim/step.h"
#include "sim/tick_partner.h"

#define NIMBRAL_AVX512 __attribute__((target("avx512f")))

namespace {

constexpr int kWidth = 16;

struct Lanes {
    __m512 x, y, z, mass, invMass;
    __m512 vx, vy, vz;
};

// static_cast<float>(product * kAttractionStrength) with the multiply in double,
// as the plain step rounds it.
NIMBRAL_AVX512 inline __m512 pullOf(__m512 product)
{
    const __m512d strength = _mm512_set1_pd(kAttractionStrength);
    const __m256 low = _mm512_castps512_ps256(product);
    const __m256 high = _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(product), 1));
    const __m256 pullLow = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(low), strength));
    const __m256 pullHigh = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(high), strength));
    return _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(pullLow)),
                                               _mm256_castps_pd(pullHigh), 1));
}

// later - earlier per lane, as the plain step takes the difference.
template <Partner side>
NIMBRAL_AVX512 inline __m512 difference(__m512 own, float partner, __mmask16 laterLanes)
{
    const __m512 other = _mm512_set1_ps(partner);
    if (side == Partner::kEarlier)
        return _mm512_sub_ps(own, other);
    if (side == Partner::kLater)
        return _mm512_sub_ps(other, own);
    return _mm512_mask_sub_ps(_mm512_sub_ps(other, own), laterLanes, own, other);
}

// Adds the term where this lane is the earlier of the pair, subtracts it where
// it is the later one, and leaves the lane alone at distance 0.
template <Partner side>
NIMBRAL_AVX512 inline __m512 applied(__m512 v, __m512 term, __mmask16 apart, __mmask16 laterLanes)
{
    if (side == Partner::kEarlier)
        return _mm512_mask_sub_ps(v, apart, v, term);
    if (side == Partner::kLater)
        return _mm512_mask_add_ps(v, apart, v, term);
    const __m512 added = _mm512_mask_add_ps(v, apart & static_cast<__mmask16>(~laterLanes), v, term);
    return _mm512_mask_sub_ps(added, apart & laterLanes, v, term);
}

// The pair terms in two halves, so that the square root and division of the
// next partners are under way while the terms of this one are summed.
struct Pair {
    __m512 dx, dy, dz, inverse, partnerMass;
    __mmask16 apart;
};

template <Partner side>
NIMBRAL_AVX512 inline Pair preparePair(const Lanes& l, const TickColumns& c, int k, __mmask16 laterLanes)
{
    Pair p;
    p.dx = difference<side>(l.x, c.x[k], laterLanes);
    p.dy = difference<side>(l.y, c.y[k], laterLanes);
    p.dz = difference<side>(l.z, c.z[k], laterLanes);
    const __m512 squares = _mm512_add_ps(
        _mm512_add_ps(_mm512_mul_ps(p.dx, p.dx), _mm512_mul_ps(p.dy, p.dy)), _mm512_mul_ps(p.dz, p.dz));
    const __m512 distance = _mm512_sqrt_ps(squares);
    // Not "!= 0" as ordered: a NaN distance is summed, as in the plain step.
    p.apart = _mm512_cmp_ps_mask(distance, _mm512_setzero_ps(), _CMP_NEQ_UQ);
    p.inverse = _mm512_div_ps(_mm512_set1_ps(1.0f), distance);
    p.partnerMass = _mm512_set1_ps(c.mass[k]);
    return p;
}

template <Partner side>
NIMBRAL_AVX512 inline void finishPair(Lanes& l, const Pair& p, __mmask16 laterLanes)
{
    const __m512 product = _mm512_mul_ps(p.inverse, _mm512_mul_ps(p.partnerMass, l.mass));
    const __m512 scale = _mm512_mul_ps(pullOf(product), l.invMass);
    l.vx = applied<side>(l.vx, _mm512_mul_ps(_mm512_mul_ps(p.dx, p.inverse), scale), p.apart, laterLanes);
    l.vy = applied<side>(l.vy, _mm512_mul_ps(_mm512_mul_ps(p.dy, p.inverse), scale), p.apart, laterLanes);
    l.vz = applied<side>(l.vz, _mm512_mul_ps(_mm512_mul_ps(p.dz, p.inverse), scale), p.apart, laterLanes);
}

// Partners begin .. end - 1, all on one side of every lane, in increasing order.
template <Partner side>
NIMBRAL_AVX512 inline void addPartners(Lanes& l, const TickColumns& c, int begin, int end, __mmask16 none)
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

NIMBRAL_AVX512 void accumulateVelocitiesAvx512(const TickColumns& c)
{
    for (int first = 0; first < c.count; first += kWidth) {
        Lanes l{_mm512_loadu_ps(c.x + first),    _mm512_loadu_ps(c.y + first),
                _mm512_loadu_ps(c.z + first),    _mm512_loadu_ps(c.mass + first),
                _mm512_loadu_ps(c.invMass + first), _mm512_loadu_ps(c.vx + first),
                _mm512_loadu_ps(c.vy + first),   _mm512_loadu_ps(c.vz + first)};
        const int blockEnd = first + kWidth < c.count ? first + kWidth : c.count;
        addPartners<Partner::kEarlier>(l, c, 0, first, 0);
        for (int k = first; k < blockEnd; ++k) {
            const __mmask16 laterLanes = static_cast<__mmask16>(0xFFFFu << (k - first + 1));
            finishPair<Partner::kSameBlock>(l, preparePair<Partner::kSameBlock>(l, c, k, laterLanes),
                                            laterLanes);
        }
        addPartners<Partner::kLater>(l, c, blockEnd, c.count, 0);
        _mm512_storeu_ps(c.vx + first, l.vx);
        _mm512_storeu_ps(c.vy + first, l.vy);
        _mm512_storeu_ps(c.vz + first, l.vz);
    }
    _mm256_zeroupper();
}

#else

void accumulateVelocitiesAvx512(const TickColumns&) {}

#endif
