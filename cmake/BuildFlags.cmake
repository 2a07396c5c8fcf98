# The compiler's warnings and the hardening of the game, carried by one
# interface target that every target of the project links (the top-level
# CMakeLists.txt links it for all).
#
# QUORVEL_WERROR turns every warning into an error; CI sets it through the
# environment (QUORVEL_WERROR=ON), so a warning in the project's own code
# fails the run.
option(QUORVEL_WERROR "Treat compiler warnings as errors" "$ENV{QUORVEL_WERROR}")

add_library(quorvel_build_flags INTERFACE)
target_compile_options(quorvel_build_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  $<$<BOOL:${QUORVEL_WERROR}>:-Werror>)
# Under AddressSanitizer GCC 12 finds "may be used uninitialized" inside the
# standard library's own std::function and std::regex code, where nothing
# is: a known false report of that pairing, left out of sanitized GCC builds.
if(QUORVEL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(quorvel_build_flags INTERFACE -Wno-maybe-uninitialized)
endif()

# Hardened as Debian builds its packages: checked buffer functions (they need
# the optimiser, and the sanitizers do their own checking) and every symbol
# bound before the program starts.
if(NOT QUORVEL_SANITIZE)
  target_compile_definitions(quorvel_build_flags INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
target_link_options(quorvel_build_flags INTERFACE LINKER:-z,relro,-z,now)
