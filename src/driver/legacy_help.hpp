// rododori --help: the whole tool in one page, the commands included.
#pragma once

namespace driver {

extern const char* const tool_help[];  // one line each, ended by nullptr

}  // namespace driver
