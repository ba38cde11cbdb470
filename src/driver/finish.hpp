// The end of the process: what an ending writes on standard error and the exit
// status it gives. The legacy endings are thrown as textio::Ending; main()
// catches them and ends here, so that the text units know nothing of it.
#pragma once

#include <string>

#include "textio/endings.hpp"

namespace driver {

// Flushes every open output unit, writes what the ending prints on standard
// error and returns the exit status of the process.
int finish(const textio::Ending& ending);

// The note on the floating-point flags raised during the run ("" when none).
std::string fp_note();

}  // namespace driver
