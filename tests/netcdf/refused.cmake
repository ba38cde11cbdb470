# A build without NetCDF refuses --format netcdf: status 2, one message that
# says why, and no file written.
#   cmake -DEXE=program -DRUN=run-directory -DWORK=scratch-directory -P refused.cmake
# RODODORI_EXE and RODODORI_RUNNER as for the golden files (wine for Windows).
cmake_minimum_required(VERSION 3.25)
if(DEFINED ENV{RODODORI_EXE} AND NOT "$ENV{RODODORI_EXE}" STREQUAL "")
  set(EXE "$ENV{RODODORI_EXE}")
endif()
set(command "${EXE}")
if(DEFINED ENV{RODODORI_RUNNER} AND NOT "$ENV{RODODORI_RUNNER}" STREQUAL "")
  separate_arguments(runner UNIX_COMMAND "$ENV{RODODORI_RUNNER}")
  set(command ${runner} "${EXE}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(COPY "${RUN}/" DESTINATION "${WORK}")
execute_process(
  COMMAND ${command} series crue --var Q --at 1:6000 --t0 2024-01-15T06:00 --format netcdf -o out.nc
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "rododori : --format netcdf n'est pas disponible : ce rododori est construit sans la bibliotheque NetCDF (ecrivez csv, json ou html)\nEssayez : rododori series --help\n")
string(REPLACE "\r\n" "\n" err "${err}")
if(NOT status EQUAL 2 OR NOT err STREQUAL expected OR NOT out STREQUAL "" OR EXISTS "${WORK}/out.nc")
  message(FATAL_ERROR "status ${status}, standard error:\n${err}")
endif()
