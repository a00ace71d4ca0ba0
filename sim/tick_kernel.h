// The vector tick kernel, written once over a traits type per instruction set.
// Each lane of a vector follows one particle through all its partners in plain
// order; why that matches the plain tick bit for bit is told in tick_fast.cpp.
//
// The including file defines NIMBRAL_TICK_TARGET first: the target attribute
// its instruction set needs (empty where the whole program may use it). All of
// this header is in an unnamed namespace, so each instruction set's file gets
// its own copy, compiled for its own target, and none of it can stand in for
// code the rest of the program runs on a processor without that set.
//
// A traits type V gives:
//   kWidth            lanes in a vector
//   Vector, Mask      a vector of floats; a set of lanes
//   load, store, broadcast, add, sub, mul, div, sqrt
//   pull(product)     float(product * kAttractionStrength), multiplied in double
//   nonZero(v)        lanes where v != 0, NaN included, as the plain step compares
//   lanesAbove(lane), laneAt(lane), noLanes(), both(a, b), butNot(a, b)
//   select(mask, whereSet, whereClear)
//   addWhere(v, mask, t), subWhere(v, mask, t)
//                     v + t or v - t in the lanes of mask, v itself (bit for
//                     bit, the sign of a zero too) in the others
#pragma once

#ifndef NIMBRAL_TICK_TARGET
#error "define NIMBRAL_TICK_TARGET before including tick_kernel.h"
#endif

#include "sim/step.h"
#include "sim/tick_columns.h"

namespace {

// Where a partner stands against the particles of a vector: before all of them,
// after all of them, or among them (then each lane has its own side).
enum class Partner { kEarlier, kLater, kSameBlock };

template <typename V> struct Lanes {
    typename V::Vector x, y, z, mass, invMass;
    typename V::Vector vx, vy, vz;
};

// Which lanes stand after a partner of the same vector, and which lane is the
// partner itself; for a partner outside the vector neither is used.
template <typename V> struct BlockSides {
    typename V::Mask later;
    typename V::Mask self;
};

template <typename V> NIMBRAL_TICK_TARGET inline BlockSides<V> outsideBlock()
{
    return BlockSides<V>{V::noLanes(), V::noLanes()};
}

// later - earlier per lane, as the plain step takes the difference.
template <Partner side, typename V>
NIMBRAL_TICK_TARGET inline typename V::Vector difference(typename V::Vector own, float partner,
                                                         const BlockSides<V>& sides)
{
    const typename V::Vector other = V::broadcast(partner);
    if (side == Partner::kEarlier)
        return V::sub(own, other);
    if (side == Partner::kLater)
        return V::sub(other, own);
    return V::select(sides.later, V::sub(own, other), V::sub(other, own));
}

// v + term where this lane is the earlier of the pair, v - term where it is the
// later one, v untouched where the pair is skipped.
template <Partner side, typename V>
NIMBRAL_TICK_TARGET inline typename V::Vector applied(typename V::Vector v, typename V::Vector term,
                                                      typename V::Mask apart, const BlockSides<V>& sides)
{
    if (side == Partner::kEarlier)
        return V::subWhere(v, apart, term);
    if (side == Partner::kLater)
        return V::addWhere(v, apart, term);
    const typename V::Vector added = V::addWhere(v, V::butNot(apart, sides.later), term);
    return V::subWhere(added, V::both(apart, sides.later), term);
}

// The pair terms in two halves, so that the square root and division of the
// next partners are under way while the terms of this one are summed.
template <typename V> struct PairTerms {
    typename V::Vector dx, dy, dz, inverse, partnerMass;
    typename V::Mask apart;
};

template <Partner side, typename V>
NIMBRAL_TICK_TARGET inline PairTerms<V> preparePair(const Lanes<V>& l, const TickColumns& c, int k,
                                                    const BlockSides<V>& sides)
{
    PairTerms<V> p;
    p.dx = difference<side, V>(l.x, c.x[k], sides);
    p.dy = difference<side, V>(l.y, c.y[k], sides);
    p.dz = difference<side, V>(l.z, c.z[k], sides);
    const typename V::Vector distance =
        V::sqrt(V::add(V::add(V::mul(p.dx, p.dx), V::mul(p.dy, p.dy)), V::mul(p.dz, p.dz)));
    // The plain step skips a pair only at distance 0: a NaN distance is summed.
    // It never meets a particle with itself, which an infinite coordinate would
    // put at NaN distance, so that lane is left out by its place.
    p.apart = V::nonZero(distance);
    if (side == Partner::kSameBlock)
        p.apart = V::butNot(p.apart, sides.self);
    p.inverse = V::div(V::broadcast(1.0f), distance);
    p.partnerMass = V::broadcast(c.mass[k]);
    return p;
}

template <Partner side, typename V>
NIMBRAL_TICK_TARGET inline void finishPair(Lanes<V>& l, const PairTerms<V>& p, const BlockSides<V>& sides)
{
    const typename V::Vector product = V::mul(p.inverse, V::mul(p.partnerMass, l.mass));
    const typename V::Vector scale = V::mul(V::pull(product), l.invMass);
    l.vx = applied<side, V>(l.vx, V::mul(V::mul(p.dx, p.inverse), scale), p.apart, sides);
    l.vy = applied<side, V>(l.vy, V::mul(V::mul(p.dy, p.inverse), scale), p.apart, sides);
    l.vz = applied<side, V>(l.vz, V::mul(V::mul(p.dz, p.inverse), scale), p.apart, sides);
}

// Partners begin .. end - 1, all on one side of every lane, in increasing order.
template <Partner side, typename V>
NIMBRAL_TICK_TARGET inline void addPartners(Lanes<V>& l, const TickColumns& c, int begin, int end)
{
    const BlockSides<V> none = outsideBlock<V>();
    if (end - begin < 2) {
        if (begin < end)
            finishPair<side, V>(l, preparePair<side, V>(l, c, begin, none), none);
        return;
    }
    PairTerms<V> current = preparePair<side, V>(l, c, begin, none);
    PairTerms<V> next = preparePair<side, V>(l, c, begin + 1, none);
    for (int k = begin + 2; k < end; ++k) {
        const PairTerms<V> after = preparePair<side, V>(l, c, k, none);
        finishPair<side, V>(l, current, none);
        current = next;
        next = after;
    }
    finishPair<side, V>(l, current, none);
    finishPair<side, V>(l, next, none);
}

// Brings every velocity in the columns to its value at the end of the tick.
template <typename V> NIMBRAL_TICK_TARGET inline void accumulateVelocities(const TickColumns& c)
{
    for (int first = 0; first < c.count; first += V::kWidth) {
        Lanes<V> l{V::load(c.x + first),    V::load(c.y + first),       V::load(c.z + first),
                   V::load(c.mass + first), V::load(c.invMass + first), V::load(c.vx + first),
                   V::load(c.vy + first),   V::load(c.vz + first)};
        const int blockEnd = first + V::kWidth < c.count ? first + V::kWidth : c.count;
        addPartners<Partner::kEarlier, V>(l, c, 0, first);
        for (int k = first; k < blockEnd; ++k) {
            const BlockSides<V> sides{V::lanesAbove(k - first), V::laneAt(k - first)};
            finishPair<Partner::kSameBlock, V>(l, preparePair<Partner::kSameBlock, V>(l, c, k, sides), sides);
        }
        addPartners<Partner::kLater, V>(l, c, blockEnd, c.count);
        V::store(c.vx + first, l.vx);
        V::store(c.vy + first, l.vy);
        V::store(c.vz + first, l.vz);
    }
}

}  // namespace
