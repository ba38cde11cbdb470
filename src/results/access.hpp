// How the bytes of a results file on disk reach the reader: as the reading
// rule decides from the file and the system's cache (the default), or always
// one way, for tests and benchmarks that name it.
#pragma once

namespace results {

enum class Access { chosen, streamed, paged, mapped };

}  // namespace results
