# Runs one golden case and compares what the program wrote with the committed
# files, byte for byte. Called by CTest as
#   cmake -DNAME=case -DEXE=program -DRUN=run-directory -DGOLDEN=dir-of-expected-files
#         -DWORK=scratch-directory [-DSTDIN=file] [-DARGS="arguments"] [-DSTATUS=n]
#         [-DLEAVE_OUT="file|file"] -DEXPECT="what=expected-file ..." -P run_case.cmake
# where `what` is stdout, stderr or the name of a file the program writes in
# its directory. Standard error is expected empty, and the status 0, unless
# the case says otherwise; the program may write no file that is not expected.
#
# The program runs in a fresh copy of RUN, never in RUN itself. RODODORI_EXE
# in the environment names another executable, RODODORI_RUNNER a program to
# run it with (wine for the Windows build). With RODODORI_GOLDEN_UPDATE set,
# the expected files are written from this run instead of compared.
cmake_minimum_required(VERSION 3.25)

foreach(var NAME EXE RUN GOLDEN WORK EXPECT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "golden case: ${var} is not given")
  endif()
endforeach()
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()

if(DEFINED ENV{RODODORI_EXE} AND NOT "$ENV{RODODORI_EXE}" STREQUAL "")
  set(EXE "$ENV{RODODORI_EXE}")
endif()
set(command "${EXE}")
if(DEFINED ENV{RODODORI_RUNNER} AND NOT "$ENV{RODODORI_RUNNER}" STREQUAL "")
  separate_arguments(runner UNIX_COMMAND "$ENV{RODODORI_RUNNER}")
  set(command ${runner} "${EXE}")
endif()
if(DEFINED ARGS)
  separate_arguments(args UNIX_COMMAND "${ARGS}")
  list(APPEND command ${args})
endif()

# A fresh copy of the run's input files (a table left by an earlier run is not one).
set(dir "${WORK}/run")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${dir}")
file(GLOB inputs LIST_DIRECTORIES false RELATIVE "${RUN}" "${RUN}/*")
list(FILTER inputs EXCLUDE REGEX "\\.res$")
foreach(f IN LISTS inputs)
  file(COPY "${RUN}/${f}" DESTINATION "${dir}")
endforeach()

if(NOT DEFINED STDIN OR STDIN STREQUAL "")
  set(STDIN "${WORK}/no-input")
  file(WRITE "${STDIN}" "")
endif()
execute_process(
  COMMAND ${command}
  WORKING_DIRECTORY "${dir}"
  INPUT_FILE "${STDIN}"
  OUTPUT_FILE "${WORK}/stdout"
  ERROR_FILE "${WORK}/stderr"
  RESULT_VARIABLE status)

# LEAVE_OUT: files (a library a page carries, say) whose bytes standard output
# must hold once, whole; they are replaced by a line that names the file, so
# that the expected file holds what is the tool's own.
set(failures "")
if(DEFINED LEAVE_OUT AND NOT LEAVE_OUT STREQUAL "")
  file(READ "${WORK}/stdout" out)
  string(REPLACE "|" ";" left_out "${LEAVE_OUT}")
  foreach(file IN LISTS left_out)
    file(READ "${file}" bytes)
    get_filename_component(file_name "${file}" NAME)
    string(FIND "${out}" "${bytes}" first)
    string(FIND "${out}" "${bytes}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
      string(APPEND failures "standard output does not hold ${file_name} once, whole\n")
    endif()
    string(REPLACE "${bytes}" "(${file_name})\n" out "${out}")
  endforeach()
  file(WRITE "${WORK}/stdout" "${out}")
endif()
if(NOT "${status}" STREQUAL "${STATUS}")
  string(APPEND failures "exit status ${status}, expected ${STATUS}\n")
endif()

# What the program wrote, for each expected file.
set(written "")
set(has_stderr FALSE)
separate_arguments(expect UNIX_COMMAND "${EXPECT}")
foreach(pair IN LISTS expect)
  if(NOT pair MATCHES "^([^=]+)=(.+)$")
    message(FATAL_ERROR "golden case ${NAME}: bad expectation '${pair}'")
  endif()
  set(what "${CMAKE_MATCH_1}")
  set(expected "${GOLDEN}/${CMAKE_MATCH_2}")
  if(what STREQUAL "stdout" OR what STREQUAL "stderr")
    set(actual "${WORK}/${what}")
    if(what STREQUAL "stderr")
      set(has_stderr TRUE)
    endif()
  else()
    set(actual "${dir}/${what}")
    list(APPEND written "${what}")
  endif()
  if(DEFINED ENV{RODODORI_GOLDEN_UPDATE})
    file(COPY_FILE "${actual}" "${expected}")
    message(STATUS "updated ${expected}")
    continue()
  endif()
  if(NOT EXISTS "${actual}")
    string(APPEND failures "${what} was not written\n")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual}" "${expected}" RESULT_VARIABLE differ)
  if(differ)
    string(APPEND failures "${what} differs from ${expected}\n")
    # The difference goes straight to the output that CTest shows, unwrapped.
    find_program(diff_program diff)
    if(diff_program)
      execute_process(COMMAND "${diff_program}" -u --text "${expected}" "${actual}")
    endif()
  endif()
endforeach()

if(NOT has_stderr)
  file(SIZE "${WORK}/stderr" err_size)
  if(err_size GREATER 0)
    file(READ "${WORK}/stderr" err)
    string(APPEND failures "standard error is not empty:\n${err}\n")
  endif()
endif()

file(GLOB after LIST_DIRECTORIES true RELATIVE "${dir}" "${dir}/*")
foreach(f IN LISTS after)
  if(NOT f IN_LIST inputs AND NOT f IN_LIST written)
    string(APPEND failures "wrote ${f}, which the case does not expect\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "golden case ${NAME} (run in ${dir}):\n${failures}")
endif()
