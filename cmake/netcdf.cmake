# The NetCDF C library, for --format netcdf, as the target rododori_netcdf.
# Debian ships it only as a shared library (it pulls in HDF5), so a build
# with it links it dynamically; the Windows build has no such library and is
# made without it. A build without it refuses --format netcdf.
set(rododori_netcdf_default OFF)
if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING)
  find_path(RODODORI_NETCDF_INCLUDE netcdf.h)
  find_library(RODODORI_NETCDF_LIBRARY netcdf)
  if(RODODORI_NETCDF_INCLUDE AND RODODORI_NETCDF_LIBRARY)
    set(rododori_netcdf_default ON)
  endif()
endif()
option(RODODORI_NETCDF "Write NetCDF files (--format netcdf) with the NetCDF C library" ${rododori_netcdf_default})

add_library(rododori_netcdf INTERFACE)
if(RODODORI_NETCDF)
  if(WIN32)
    message(FATAL_ERROR "RODODORI_NETCDF: the Windows build is made without NetCDF")
  endif()
  if(NOT RODODORI_NETCDF_INCLUDE OR NOT RODODORI_NETCDF_LIBRARY)
    message(FATAL_ERROR "RODODORI_NETCDF: the NetCDF C library is not found (Debian: libnetcdf-dev)")
  endif()
  # /usr/include given again would come before the C++ library's own headers.
  if(NOT RODODORI_NETCDF_INCLUDE IN_LIST CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    target_include_directories(rododori_netcdf SYSTEM INTERFACE ${RODODORI_NETCDF_INCLUDE})
  endif()
  target_link_libraries(rododori_netcdf INTERFACE ${RODODORI_NETCDF_LIBRARY})
endif()
