# CLI11 and nlohmann-json, header-only, as the targets rododori_cli11 and
# rododori_json: the command line uses both, the dialogue's options CLI11.
add_library(rododori_cli11 INTERFACE)
add_library(rododori_json INTERFACE)
# Howard Hinnant's date.h (libhowardhinnant-date-dev): the ISO texts of dates,
# read and written, as rododori_date; only its header-only part is used.
add_library(rododori_date INTERFACE)
if(CMAKE_CROSSCOMPILING)
  # The cross compiler is given a folder of its own that holds only the two
  # libraries' headers, taken from the build machine: /usr/include as a whole
  # would put the build machine's C library before the target's.
  find_path(RODODORI_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
  find_path(RODODORI_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
  set(headers ${PROJECT_BINARY_DIR}/header-only)
  file(MAKE_DIRECTORY ${headers})
  file(CREATE_LINK ${RODODORI_CLI11_INCLUDE}/CLI ${headers}/CLI SYMBOLIC)
  file(CREATE_LINK ${RODODORI_JSON_INCLUDE}/nlohmann ${headers}/nlohmann SYMBOLIC)
  find_path(RODODORI_DATE_INCLUDE date/date.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
  file(MAKE_DIRECTORY ${headers}/date)
  file(CREATE_LINK ${RODODORI_DATE_INCLUDE}/date/date.h ${headers}/date/date.h SYMBOLIC)
  target_include_directories(rododori_date SYSTEM INTERFACE ${headers})
  target_include_directories(rododori_cli11 SYSTEM INTERFACE ${headers})
  target_include_directories(rododori_json SYSTEM INTERFACE ${headers})
else()
  find_package(CLI11 CONFIG REQUIRED)
  find_package(nlohmann_json 3 CONFIG REQUIRED)
  target_link_libraries(rododori_cli11 INTERFACE CLI11::CLI11)
  target_link_libraries(rododori_json INTERFACE nlohmann_json::nlohmann_json)
  find_path(RODODORI_DATE_INCLUDE date/date.h REQUIRED)
  target_include_directories(rododori_date SYSTEM INTERFACE ${RODODORI_DATE_INCLUDE})
endif()
