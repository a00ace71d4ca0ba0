// A runtime seam of the program (a function it calls through a pointer a knob
// sets) changed for one scope only: the knob is turned to the test's value when
// the guard is made and back to the value it replaced when the guard goes,
// however the scope is left (a failed ASSERT returns from the test).
#pragma once

template <typename Value> class SeamGuard {
public:
    // `use` is a knob that puts its argument in the seam's place and returns
    // the value that was there.
    SeamGuard(Value (*use)(Value), Value forTheScope) : use_(use), replaced_(use(forTheScope)) {}
    ~SeamGuard() { use_(replaced_); }
    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;

private:
    Value (*use_)(Value);
    Value replaced_;
};
