// A caller who stops reading: the door's send waits for room that does not
// come. Meanwhile the door still answers its signals and its time limits,
// and a caller who has taken nothing for a minute counts as gone.
#pragma once

#include "core/door.h"

namespace knowloft {

// Seconds without a byte taken after which the caller is taken as gone.
inline constexpr int kSendStallSeconds = 60;

// The handler of the link's SendStallEvent (armed with the carrier-loss
// event). Ends the call the way it would end at an input prompt: a signal
// as a carrier loss, the keyboard time-out and the time limit with their
// texts, a stall of kSendStallSeconds as a carrier loss; in each case the
// rest of what the caller would not take is dropped, so that the ending
// cannot stall in turn, and the drop file is written back.
void WatchStalledSend(Door& door, bool stall_begins);

}  // namespace knowloft
