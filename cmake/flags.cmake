# The compiler flags of the product, in one place for the product's build and
# the fuzz build.
#
# The figures of a curve must not depend on the compiler's choice of fused
# operations: every build of the product's sources takes these.
set(RODODORI_ARITHMETIC_FLAGS -ffp-contract=off)
# The product's own sources are held to these warnings (tests and third-party
# headers are not); with RODODORI_WERROR they are errors, as in the Linux
# release build of CI. The sanitizer and mingw builds keep them as warnings,
# since those compilers warn falsely in places.
set(RODODORI_STRICT_WARNINGS -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion)
option(RODODORI_WERROR "Turn the product's warnings into errors" OFF)

function(rododori_product_target target)
  target_compile_options(${target} PRIVATE ${RODODORI_STRICT_WARNINGS})
  if(RODODORI_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
