# Shared compile settings and one helper per kind of target.

add_library(mezalo_options INTERFACE)
target_compile_options(mezalo_options INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  # Unity batches include the sources, so GCC takes a test file's fixture in an
  # anonymous namespace for one declared in a header (clang has no such warning).
  $<$<AND:$<BOOL:${MEZALO_UNITY}>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>
  $<$<BOOL:${MEZALO_WERROR}>:-Werror>)
target_compile_definitions(mezalo_options INTERFACE
  QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER QT_NO_CAST_FROM_BYTEARRAY
  QT_DISABLE_DEPRECATED_BEFORE=0x060000)
if(MEZALO_ASAN)
  # The sanitizers' instrumentation makes GCC's flow analysis report
  # "may be used uninitialized" on plain optional assignments; the normal
  # build keeps that warning. -O1, as the sanitizers' authors advise: it
  # compiles in four fifths of the time of -O2 with the instrumentation on,
  # and the checks find the same faults.
  #
  # The undefined-behaviour checks that repeat what the address checks see on
  # every access (a null or misaligned pointer, an object's size, an array's
  # bounds, pointer arithmetic leaving its object, null arguments) are left
  # out: GCC's instrumentation for them took a third of a test batch's
  # compile time. Arithmetic (signed overflow, shifts, division),
  # conversions, enums and bools, unreachable code, missing returns and
  # dynamic types (vptr) are checked.
  #
  # The test programs' own code (MEZALO_UNOPTIMIZED, set by mezalo_add_test)
  # compiles at -O0: the same checks, a third less compile time than -O1 for
  # code that is mostly assertions run once; the library, the module and the
  # stand-in they drive keep -O1.
  target_compile_options(mezalo_options INTERFACE -fsanitize=address,undefined
    -fno-sanitize=pointer-overflow,bounds,alignment,null,object-size,nonnull-attribute,returns-nonnull-attribute
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined -Wno-maybe-uninitialized
    $<IF:$<BOOL:$<TARGET_PROPERTY:MEZALO_UNOPTIMIZED>>,-O0,-O1>)
  target_link_options(mezalo_options INTERFACE -fsanitize=address,undefined)
endif()

# Debug information (MEZALO_DEBUG_INFO): the last -g on a command line wins
# over the build type's -g.
if(MEZALO_DEBUG_INFO STREQUAL "lines")
  add_compile_options(-g1)
elseif(MEZALO_DEBUG_INFO STREQUAL "none")
  add_compile_options(-g0)
elseif(NOT MEZALO_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "MEZALO_DEBUG_INFO is full, lines or none, not ${MEZALO_DEBUG_INFO}")
endif()

# mezalo_share_precompiled_headers(TARGET target LIBS libraries... HEADERS headers...)
# Targets that link the same libraries compile with the same definitions and
# include paths, so they share one precompiled header: the first of them makes
# an object library that compiles it from HEADERS, and each reuses that. A
# test program is usually one or two unity batches, so a header of its own
# would cost as much as it saves; shared by a dozen programs it is parsed
# once instead of once per batch.
function(mezalo_share_precompiled_headers)
  cmake_parse_arguments(P "" "TARGET" "LIBS;HEADERS" ${ARGN})
  if(NOT P_TARGET OR NOT P_HEADERS)
    message(FATAL_ERROR "mezalo_share_precompiled_headers needs TARGET and HEADERS")
  endif()
  list(REMOVE_DUPLICATES P_LIBS)
  list(REMOVE_ITEM P_LIBS mezalo_options)
  # The header is compiled with the target's optimisation (GCC takes a
  # precompiled header only at the level it was made with).
  get_target_property(unoptimized ${P_TARGET} MEZALO_UNOPTIMIZED)
  if(NOT unoptimized)
    set(unoptimized OFF)
  endif()
  string(MD5 key "${P_LIBS}|${P_HEADERS}|${unoptimized}")
  string(SUBSTRING "${key}" 0 10 key)
  set(owner mezalo_pch_${key})
  if(NOT TARGET ${owner})
    set(source ${PROJECT_BINARY_DIR}/mezalo_pch_owner.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Compiles a precompiled header that other targets reuse.\n")
    endif()
    add_library(${owner} OBJECT ${source})
    target_link_libraries(${owner} PRIVATE mezalo_options ${P_LIBS})
    target_precompile_headers(${owner} PRIVATE ${P_HEADERS})
    set_target_properties(${owner} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF MEZALO_UNOPTIMIZED "${unoptimized}")
  endif()
  target_precompile_headers(${P_TARGET} REUSE_FROM ${owner})
endfunction()

# The environment of a test program: the Qt platform,
# and under the sanitizers their options and the leak suppressions.
function(_mezalo_test_environment out_var platform)
  set(env "QT_QPA_PLATFORM=${platform}")
  if(MEZALO_ASAN)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  set(${out_var} "${env}" PARENT_SCOPE)
endfunction()

# mezalo_add_test(NAME name SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s] [WRAPPER command ...] [SHARDS n])
# WRAPPER: a command the test program runs under (e.g. a private D-Bus session).
# SHARDS: the cases are run as n tests name_1 .. name_n (GoogleTest's shards),
# which ctest runs side by side.
function(mezalo_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS;WRAPPER" ${ARGN})
  if(NOT T_NAME OR NOT T_SOURCES)
    message(FATAL_ERROR "mezalo_add_test needs NAME and SOURCES")
  endif()
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "mezalo_add_test: unknown arguments ${T_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES MEZALO_UNOPTIMIZED ON)
  target_link_libraries(${T_NAME} PRIVATE mezalo_options ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The precompiled headers the linked libraries name (MEZALO_TEST_HEADERS,
  # e.g. on the test mains), shared with every test of the same libraries.
  set(headers "")
  foreach(lib IN LISTS T_LIBS)
    if(TARGET ${lib})
      get_target_property(lib_headers ${lib} MEZALO_TEST_HEADERS)
      if(lib_headers)
        list(APPEND headers ${lib_headers})
      endif()
    endif()
  endforeach()
  if(headers)
    mezalo_share_precompiled_headers(TARGET ${T_NAME} LIBS ${T_LIBS} HEADERS ${headers})
  endif()
  _mezalo_test_environment(env offscreen)
  set(tests ${T_NAME})
  if(T_SHARDS)
    set(tests "")
    foreach(shard RANGE 1 ${T_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${T_NAME}_${shard} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}>)
      set_tests_properties(${T_NAME}_${shard} PROPERTIES ENVIRONMENT
        "${env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
      list(APPEND tests ${T_NAME}_${shard})
    endforeach()
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  endif()
  if(T_LABELS)
    set_tests_properties(${tests} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_TIMEOUT)
    set_tests_properties(${tests} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

# Fuzz builds: everything is instrumented for libFuzzer with address and
# undefined-behaviour checks; the fuzz targets link the fuzzer's main.
if(MEZALO_FUZZ)
  target_compile_options(mezalo_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -O1)
  target_link_options(mezalo_options INTERFACE -fsanitize=address,undefined)
endif()

# mezalo_add_screenshot_test(NAME name TARGET test-program FILTER gtest-filter [WRAPPER command ...])
# The screenshot run of a test program: the cases FILTER names, in a real X
# server (xvfb-run, the xcb platform, not offscreen). They save PNG files
# under <build>/screenshots/<area>/ (MEZALO_SCREENSHOT_DIR, see
# tests/support/screenshots.h) for a person to look at; in the program's
# ordinary offscreen run the same cases skip.
function(mezalo_add_screenshot_test)
  cmake_parse_arguments(S "" "NAME;TARGET;FILTER" "WRAPPER" ${ARGN})
  if(NOT S_NAME OR NOT S_TARGET OR NOT S_FILTER)
    message(FATAL_ERROR "mezalo_add_screenshot_test needs NAME, TARGET and FILTER")
  endif()
  target_compile_definitions(${S_TARGET} PRIVATE MEZALO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  # Each pattern of the filter must name cases of the program: a suite moved
  # to another program would otherwise leave its pictures untaken, green.
  # (No semicolon in the script: CMake would cut the argument there.)
  set(run [=[
    for pattern in ${1//:/ }
    do
      if ! QT_QPA_PLATFORM=offscreen "$0" --gtest_list_tests --gtest_filter="$pattern" | grep -q '^  '
      then
        echo "no case of $0 matches $pattern" >&2
        exit 1
      fi
    done
    exec xvfb-run -a -s "-screen 0 1400x900x24 -dpi 96" "$0" --gtest_filter="$1"]=])
  add_test(NAME ${S_NAME} COMMAND ${S_WRAPPER} bash -c "${run}" $<TARGET_FILE:${S_TARGET}> ${S_FILTER})
  _mezalo_test_environment(env xcb)
  set_tests_properties(${S_NAME} PROPERTIES ENVIRONMENT "${env}")
endfunction()
