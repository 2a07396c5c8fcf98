# QUORVEL_SANITIZE: every target (core, windows, tests) built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and every sanitized program
# run with the options and leak suppressions below. `make test-asan` uses it.
# QUORVEL_FUZZ: the same, with clang, plus the coverage that libFuzzer needs;
# builds the fuzzer in tests/fuzz. `make fuzz` uses it.
option(QUORVEL_SANITIZE "Build everything with ASan and UBSan" OFF)
option(QUORVEL_FUZZ "Build the libFuzzer target (needs clang; implies QUORVEL_SANITIZE)" OFF)

if(QUORVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORVEL_FUZZ needs clang: configure with CXX=clang++")
  endif()
  set(QUORVEL_SANITIZE ON CACHE BOOL "Build everything with ASan and UBSan" FORCE)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(NOT QUORVEL_SANITIZE)
  return()
endif()

# Recovering from undefined behaviour would let a test pass with a report in
# its log; stopping makes it fail. The library assertions turn an index past
# the end of a std::array into a stop too, which ASan alone does not see while
# the index stays inside the enclosing object.
add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined -D_GLIBCXX_ASSERTIONS)
add_link_options(-fsanitize=address,undefined)

# Stacks are taken with the slow unwinder so that frames inside libraries
# built without frame pointers are kept: the suppressions match on them.
set(QUORVEL_ASAN_OPTIONS
    "detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1")
set(QUORVEL_UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1")
set(QUORVEL_LSAN_SUPPRESSIONS "${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizers/lsan.supp")
cmake_path(NORMAL_PATH QUORVEL_LSAN_SUPPRESSIONS)
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY
  CMAKE_CONFIGURE_DEPENDS "${QUORVEL_LSAN_SUPPRESSIONS}")

# Every test that ctest runs inherits the environment that this file sets
# (ctest reads it before it starts any test), so no test's own CMakeLists
# needs to know.
file(WRITE "${CMAKE_BINARY_DIR}/sanitizer_test_env.cmake"
"set(ENV{ASAN_OPTIONS} \"${QUORVEL_ASAN_OPTIONS}\")
set(ENV{UBSAN_OPTIONS} \"${QUORVEL_UBSAN_OPTIONS}\")
set(ENV{LSAN_OPTIONS} \"suppressions=${QUORVEL_LSAN_SUPPRESSIONS}:print_suppressions=0\")
")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY
  TEST_INCLUDE_FILES "${CMAKE_BINARY_DIR}/sanitizer_test_env.cmake")

# The same options and suppressions are also built into every sanitized
# program, for the runs whose environment is not ctest's: the end-to-end
# tests start the game with a clean environment, and a player may start
# build-asan/quorvel by hand. The object is compiled here, once, and given to
# every link of a program, so that no target gains a link library.
file(READ "${QUORVEL_LSAN_SUPPRESSIONS}" suppressions)
file(WRITE "${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp"
"// Written by cmake/Sanitizers.cmake: the sanitizers' built-in defaults.
#define QUORVEL_DEFAULT extern \"C\" __attribute__((visibility(\"default\"), used)) const char*
QUORVEL_DEFAULT __asan_default_options() { return \"${QUORVEL_ASAN_OPTIONS}\"; }
QUORVEL_DEFAULT __ubsan_default_options() { return \"${QUORVEL_UBSAN_OPTIONS}\"; }
QUORVEL_DEFAULT __lsan_default_suppressions() {
    return R\"quorvel(${suppressions})quorvel\";
}
")
# Named by its content, so that a change of the suppressions relinks every
# program that carries them.
file(MD5 "${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp" defaults_hash)
file(GLOB stale "${CMAKE_BINARY_DIR}/sanitizer_defaults-*.o")
set(defaults_object "${CMAKE_BINARY_DIR}/sanitizer_defaults-${defaults_hash}.o")
list(REMOVE_ITEM stale "${defaults_object}")
if(stale)
  file(REMOVE ${stale})
endif()
execute_process(
  COMMAND "${CMAKE_CXX_COMPILER}" -c -O1 -fPIC "${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp"
          -o "${defaults_object}"
  RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "could not compile the sanitizer defaults")
endif()
add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${defaults_object}>")
