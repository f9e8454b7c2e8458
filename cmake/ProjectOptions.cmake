# Build-wide options and the one platform setting.

option(QD_WERROR "Treat compiler warnings as errors" OFF)
# The build on macOS makes the user's deliverable: an optimised x86-64
# bundle. The tests run in the Linux, Windows and GNUstep builds.
if(APPLE)
  if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
  endif()
  set(CMAKE_OSX_ARCHITECTURES x86_64 CACHE STRING "Architectures of the macOS build")
  set(_qd_tests_default OFF)
else()
  set(_qd_tests_default ON)
endif()
option(QD_BUILD_TESTS "Build the unit and host tests" ${_qd_tests_default})
option(QD_BUILD_BENCHMARKS "Build the benchmarks" OFF)
option(QD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QD_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)

# The two deliverables differ in a few behaviours (fonts, the Volume default,
# the random fraction of the LFO phase). One setting chooses them: MAC or WIN.
# The Linux build follows the macOS values unless told otherwise; code that
# must be tested with both settings builds a second variant of its target
# with qd_use_platform_setting(<target> <MAC|WIN>).
if(WIN32)
  set(_qd_default_setting WIN)
else()
  set(_qd_default_setting MAC)
endif()
set(QD_PLATFORM_SETTING ${_qd_default_setting} CACHE STRING "Deliverable behaviour: MAC or WIN")
set_property(CACHE QD_PLATFORM_SETTING PROPERTY STRINGS MAC WIN)

function(qd_use_platform_setting target setting)
  if(setting STREQUAL "WIN")
    target_compile_definitions(${target} PUBLIC QD_SETTING_WINDOWS=1)
  elseif(setting STREQUAL "MAC")
    target_compile_definitions(${target} PUBLIC QD_SETTING_MACOS=1)
  else()
    message(FATAL_ERROR "unknown platform setting ${setting}")
  endif()
endfunction()

# Exact arithmetic: no contraction into fused multiply-adds, no fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)
add_compile_options(-Wall -Wextra)
if(QD_WERROR)
  add_compile_options(-Werror)
endif()

if(QD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QD_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The libFuzzer targets (tests/fuzz) need clang. Every library is compiled
# with the coverage hooks and the sanitizers the fuzzers report through; any
# sanitizer report ends the run, so a finding is never passed over.
option(QD_BUILD_FUZZERS "Build the libFuzzer targets (clang only)" OFF)
if(QD_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "the fuzzers need clang (configure with the linux-fuzz preset)")
  endif()
  # Sources left out of the coverage hooks (they keep the sanitizers). The
  # compiler does not list that file among an object's dependencies, so its
  # digest goes into the command line: a change rebuilds, and no compiler
  # cache hands back objects built with the old list.
  set(_qd_ignorelist ${CMAKE_SOURCE_DIR}/tests/fuzz/coverage-ignorelist.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_qd_ignorelist})
  file(MD5 ${_qd_ignorelist} _qd_ignorelist_md5)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -fsanitize-coverage-ignorelist=${_qd_ignorelist}
                      -DQD_FUZZ_COVERAGE_IGNORELIST_MD5=${_qd_ignorelist_md5})
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # One self-contained DLL and executables that run under wine without the
  # compiler's runtime libraries beside them.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(_USE_MATH_DEFINES NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

# Adds every listed subfolder that has a CMakeLists.txt of its own, so each
# area of the tree owns its build and none edits another's.
function(qd_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
