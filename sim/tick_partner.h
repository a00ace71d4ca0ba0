// Where a partner stands against the particles of a vector: before all of them,
// after all of them, or among them (then each lane has its own side).
#pragma once

enum class Partner { kEarlier, kLater, kSameBlock };
