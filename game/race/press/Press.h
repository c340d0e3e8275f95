#pragma once

namespace Zel {

// The one-finger vocabulary every runner driver speaks: the finger is up, has just gone down, or
// is held. The touch control reports it, a bot keeps its virtual finger in it, and a step's
// press record lists the runner's calls in it (Down a press, Hold the hold, Up a release).
enum class Press { Up = 0, Down = 1, Hold = 2 };

}  // namespace Zel
