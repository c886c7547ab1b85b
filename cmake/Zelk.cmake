# Helpers with which each subsystem directory adds its sources, tests,
# fuzz targets and benchmarks. One build tree is one of:
#   Windows (cross)      - Zelk.dll, its import library, the Wine tests, the demo
#   host                 - the pure computation under ASan/UBSan, native tests
#   host + ZELK_FUZZ     - clang libFuzzer targets over the pure readers
#   host + ZELK_BENCH    - Google Benchmark programs, optimised, no sanitizers

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(ZELK_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(ZELK_ROOT ${ZELK_ROOT} ABSOLUTE)
set(ZELK_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs as a test")

if(ZELK_WIN)
  add_compile_options(-Wall -Wno-unknown-pragmas)
  # The runtimes are linked in, so Zelk.dll and the test programs need no DLL beside them.
  add_link_options(-static -static-libgcc -static-libstdc++)
else()
  add_compile_options(-Wall)
  if(ZELK_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  elseif(ZELK_SANITIZE AND NOT ZELK_BENCH)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
endif()
# The sanitizers' options for every native test and fuzz target.
set(ZELK_SANITIZER_OPTIONS ${ZELK_ROOT}/tests/support/host/sanitizer_options.cpp)

# Pure computation (no Windows header): in Zelk.dll and in the host library.
add_library(zelk_pure OBJECT)
# The same, compiled with MMX enabled: only the MMX kernels go here.
add_library(zelk_mmx OBJECT)
target_compile_options(zelk_mmx PRIVATE -mmmx)
# And with SSE2 enabled: only the SSE2 kernels, which run where the processor
# has SSE2 (the library checks at load).
add_library(zelk_sse2 OBJECT)
target_compile_options(zelk_sse2 PRIVATE -msse2)
foreach(t zelk_pure zelk_mmx zelk_sse2)
  target_include_directories(${t} PUBLIC ${ZELK_ROOT}/include ${ZELK_ROOT})
  target_compile_definitions(${t} PRIVATE ZELK_BUILDING)
  set_target_properties(${t} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endforeach()
if(ZELK_WIN)
  # Platform glue: Windows build only.
  add_library(zelk_win OBJECT)
  target_include_directories(zelk_win PUBLIC ${ZELK_ROOT}/include ${ZELK_ROOT})
  target_compile_definitions(zelk_win PRIVATE ZELK_BUILDING)
endif()

# zelk_layer_sources([EXCLUDE dir...]): every .cpp below the calling folder,
# routed by its path, so a file's folder is its layer:
#   .../win/...   platform glue: the Windows build (Zelk.dll) only
#   .../host/...  host stand-ins: the host build only
#   *_mmx.cpp     MMX kernels: compiled with -mmmx
#   *_sse2.cpp    SSE2 kernels: compiled with -msse2
#   the rest      pure computation and the object model: both builds
# EXCLUDE names sub-folders that make targets of their own.
function(zelk_layer_sources)
  cmake_parse_arguments(A "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(rel ${srcs})
    set(skip FALSE)
    foreach(ex ${A_EXCLUDE})
      if(rel MATCHES "^${ex}/")
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    set(f ${CMAKE_CURRENT_SOURCE_DIR}/${rel})
    if("/${rel}" MATCHES "/win/")
      if(ZELK_WIN)
        target_sources(zelk_win PRIVATE ${f})
      endif()
    elseif("/${rel}" MATCHES "/host/")
      if(NOT ZELK_WIN)
        target_sources(zelk_pure PRIVATE ${f})
      endif()
    elseif(rel MATCHES "_mmx\\.cpp$")
      target_sources(zelk_mmx PRIVATE ${f})
    elseif(rel MATCHES "_sse2\\.cpp$")
      target_sources(zelk_sse2 PRIVATE ${f})
    else()
      target_sources(zelk_pure PRIVATE ${f})
    endif()
  endforeach()
endfunction()
# zelk_source_options(file options...): compile options of one library source
# (a path relative to the calling folder).
function(zelk_source_options file)
  get_filename_component(f ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set_source_files_properties(${f} TARGET_DIRECTORY zelk_pure zelk_mmx zelk_sse2
                              PROPERTIES COMPILE_OPTIONS "${ARGN}")
endfunction()
# Libraries Zelk.dll links with (Windows build), and include folders or
# libraries its objects need (both builds).
function(zelk_link_libraries)
  set_property(GLOBAL APPEND PROPERTY ZELK_LINK_LIBS ${ARGN})
endfunction()

function(zelk_finish_library)
  set(empty ${CMAKE_BINARY_DIR}/zelk_empty.cpp)
  file(WRITE ${empty} "// keeps an object library that has no sources yet valid\n")
  set(objs)
  set(kinds zelk_pure zelk_mmx zelk_sse2)
  if(ZELK_WIN)
    list(APPEND kinds zelk_win)
  endif()
  foreach(t ${kinds})
    get_target_property(srcs ${t} SOURCES)
    if(NOT srcs)
      target_sources(${t} PRIVATE ${empty})
    endif()
    list(APPEND objs $<TARGET_OBJECTS:${t}>)
  endforeach()
  get_property(libs GLOBAL PROPERTY ZELK_LINK_LIBS)
  if(ZELK_WIN)
    add_library(Zelk SHARED ${objs})
    target_include_directories(Zelk PUBLIC ${ZELK_ROOT}/include)
    target_link_libraries(Zelk PRIVATE ${libs} winmm)
    set_target_properties(Zelk PROPERTIES PREFIX "" IMPORT_PREFIX "lib" OUTPUT_NAME Zelk)
    # The same objects as a static library, for tests that reach internal classes.
    add_library(zelk_static STATIC ${objs})
    target_include_directories(zelk_static PUBLIC ${ZELK_ROOT}/include ${ZELK_ROOT})
    target_compile_definitions(zelk_static INTERFACE ZELK_STATIC)
    target_link_libraries(zelk_static PUBLIC ${libs} winmm)
  else()
    add_library(zelk_host STATIC ${objs})
    target_include_directories(zelk_host PUBLIC ${ZELK_ROOT}/include ${ZELK_ROOT})
    target_link_libraries(zelk_host PUBLIC ${libs})
  endif()
endfunction()

# ---- tests --------------------------------------------------------------------
if(ZELK_WIN)
  if(NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
elseif(NOT ZELK_FUZZ AND NOT ZELK_BENCH)
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# zelk_wine_test(name SOURCES f... [STATIC] [SERIAL] [LIBS l...] [PROPERTIES p...] [ALSO_16BIT])
# A GoogleTest program run under Wine. It links Zelk.dll (the game's view),
# or with STATIC the library's objects, to reach internal classes. SERIAL
# runs each of its tests alone (they inject input or need the focus, which
# the whole desktop shares). PROPERTIES go to every test (e.g. RESOURCE_LOCK);
# ALSO_16BIT runs the tests a second time, named depth16.*, on a 16-bit
# Xvfb screen.
function(zelk_wine_test name)
  if(NOT ZELK_WIN)
    return()
  endif()
  cmake_parse_arguments(A "STATIC;SERIAL;ALSO_16BIT" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  set(props TIMEOUT 120 LABELS wine ${A_PROPERTIES})
  if(A_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  add_executable(${name} ${A_SOURCES})
  if(A_STATIC)
    target_link_libraries(${name} PRIVATE zelk_static)
  else()
    target_link_libraries(${name} PRIVATE Zelk)
  endif()
  target_link_libraries(${name} PRIVATE zelk_test_support ${A_LIBS} gmock gtest_main gtest)
  target_include_directories(${name} PRIVATE ${ZELK_ROOT})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES ${props})
  if(A_ALSO_16BIT)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_PREFIX depth16.
                         PROPERTIES ${props} ENVIRONMENT ZELK_XVFB_DEPTH=16)
  endif()
endfunction()

# zelk_host_test(name SOURCES f... [LIBS l...]): a native GoogleTest program
# over the pure computation, under the sanitizers.
function(zelk_host_test name)
  if(ZELK_WIN OR ZELK_FUZZ OR ZELK_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${ZELK_SANITIZER_OPTIONS})
  target_link_libraries(${name} PRIVATE zelk_host ${A_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${ZELK_ROOT})
  gtest_discover_tests(${name} PROPERTIES TIMEOUT 300 LABELS host)
endfunction()

# zelk_test(name SOURCES f... [STATIC] [SERIAL] [ALSO_16BIT] [LIBS l...]
#           [PROPERTIES p...]): a test program whose first source's folder
# decides how it runs, as the library's folders decide its layers:
#   tests/abi/...        under Wine, through Zelk.dll only (the game's view)
#   .../win/...          under Wine only
#   .../host/...         natively only (host stand-ins)
#   anywhere else        natively under the sanitizers and under Wine
# The Wine options are zelk_wine_test's.
function(zelk_test name)
  cmake_parse_arguments(A "STATIC;SERIAL;ALSO_16BIT" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  list(GET A_SOURCES 0 first)
  get_filename_component(first ${first} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH rel ${ZELK_ROOT}/tests ${first})
  set(wine ON)
  set(host ON)
  if(rel MATCHES "^abi/" OR "/${rel}" MATCHES "/win/")
    set(host OFF)
  elseif("/${rel}" MATCHES "/host/")
    set(wine OFF)
  endif()
  if(host)
    zelk_host_test(${name} SOURCES ${A_SOURCES} LIBS ${A_LIBS})
  endif()
  if(wine)
    set(flags)
    foreach(f STATIC SERIAL ALSO_16BIT)
      if(A_${f})
        list(APPEND flags ${f})
      endif()
    endforeach()
    zelk_wine_test(${name} SOURCES ${A_SOURCES} ${flags} LIBS ${A_LIBS} PROPERTIES ${A_PROPERTIES})
  endif()
endfunction()

# zelk_fuzz(name SOURCE f [SEEDS dir]): a libFuzzer target, run for
# ZELK_FUZZ_SECONDS as a test. Seeds are read from the source tree and
# never written; new inputs go to the build tree.
function(zelk_fuzz name)
  if(NOT ZELK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "SEEDS" "SOURCE" ${ARGN})
  add_executable(${name} ${A_SOURCE} ${ZELK_SANITIZER_OPTIONS})
  target_link_libraries(${name} PRIVATE zelk_host)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set(corpus ${CMAKE_BINARY_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  set(seeds)
  if(A_SEEDS)
    set(seeds ${A_SEEDS})
  endif()
  add_test(NAME fuzz.${name}
           COMMAND ${name} -max_total_time=${ZELK_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 ${corpus} ${seeds})
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 600 LABELS fuzz)
endfunction()

# zelk_bench(name SOURCES f...): a Google Benchmark program (scripts/bench).
function(zelk_bench name)
  if(NOT ZELK_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE zelk_host ${A_LIBS} benchmark::benchmark)
endfunction()
