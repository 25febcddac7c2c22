#pragma once

#include <concepts>
#include <cstdint>

#include "platform/clock.h"

namespace isp84 {

// The time the simulated circuit and chip run on, in nanoseconds from the
// session's start, which is also the programmer's clock: simulated (SimClock)
// or following the wall clock (WallClock). A compile-time interface: a port
// access is the simulation's innermost step, and a virtual call there would
// slow a whole simulated run by half.
template <typename Time>
concept CircuitTime = std::derived_from<Time, Clock> && requires(Time time, const Time& fixed) {
  // The time of a port access, the access's own duration included.
  { time.PortAccess() } -> std::same_as<int64_t>;
  // The time now; looking costs nothing.
  { fixed.nanoseconds() } -> std::same_as<int64_t>;
};

}  // namespace isp84
