#pragma once

namespace driver {

// One request from the dialogue to the final message. Failures end the run
// by throwing a textio::Ending.
void run();

}  // namespace driver
