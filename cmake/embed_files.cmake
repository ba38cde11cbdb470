# Writes a C++ source that holds files' bytes, for the executable to carry
# them: run as cmake -P with
#   OUTPUT  the source to write
#   FILES   NAME=PATH pairs separated by |, each becoming
#           const std::string_view cli::embedded::NAME
# The bytes are taken as they are (no line ends changed), as arrays of
# characters, so that no character of a file needs escaping.
string(REPLACE "|" ";" pairs "${FILES}")
set(text "// Made by cmake/embed_files.cmake at build time: do not edit.\n#include \"cli/embedded.hpp\"\n\nnamespace cli::embedded {\n\nnamespace {\n\n")
set(views "")
# Sixteen bytes a line (CMake's expressions have no counted repetition).
string(REPEAT "'.x..'," 16 row)
foreach(pair IN LISTS pairs)
  string(FIND "${pair}" "=" eq)
  string(SUBSTRING "${pair}" 0 ${eq} name)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${pair}" ${from} -1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(${row})" "\\1\n" bytes "${bytes}")
  get_filename_component(file_name "${path}" NAME)
  string(APPEND text "// ${file_name}, ${size} bytes\nconst char ${name}_bytes[] = {\n${bytes}0};\n\n")
  string(APPEND views "const std::string_view ${name}(${name}_bytes, ${size});\n")
endforeach()
string(APPEND text "}  // namespace\n\n${views}\n}  // namespace cli::embedded\n")
# Written only when it changes, so that nothing is rebuilt for nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
