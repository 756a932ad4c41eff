# Shared compile settings and one helper per kind of target.

add_library(mezalo_options INTERFACE)
target_compile_options(mezalo_options INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  # Unity batches include the sources, so GCC takes a test file's fixture in an
  # anonymous namespace for one declared in a header.
  $<$<BOOL:${MEZALO_UNITY}>:-Wno-subobject-linkage>
  $<$<BOOL:${MEZALO_WERROR}>:-Werror>)
target_compile_definitions(mezalo_options INTERFACE
  QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER QT_NO_CAST_FROM_BYTEARRAY
  QT_DISABLE_DEPRECATED_BEFORE=0x060000)
if(MEZALO_ASAN)
  # The sanitizers' instrumentation makes GCC's flow analysis report
  # "may be used uninitialized" on plain optional assignments; the normal
  # build keeps that warning.
  target_compile_options(mezalo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    -Wno-maybe-uninitialized)
  target_link_options(mezalo_options INTERFACE -fsanitize=address,undefined)
endif()

# mezalo_add_test(NAME name SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s] [WRAPPER command ...])
# WRAPPER: a command the test program runs under (e.g. a private D-Bus session).
function(mezalo_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;WRAPPER" ${ARGN})
  if(NOT T_NAME OR NOT T_SOURCES)
    message(FATAL_ERROR "mezalo_add_test needs NAME and SOURCES")
  endif()
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "mezalo_add_test: unknown arguments ${T_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE mezalo_options ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}>)
  set(env "QT_QPA_PLATFORM=offscreen;MEZALO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(MEZALO_ASAN)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_TIMEOUT)
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

# Fuzz builds: everything is instrumented for libFuzzer with address and
# undefined-behaviour checks; the fuzz targets link the fuzzer's main.
if(MEZALO_FUZZ)
  target_compile_options(mezalo_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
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
  add_test(NAME ${S_NAME}
    COMMAND ${S_WRAPPER} xvfb-run -a -s "-screen 0 1400x900x24 -dpi 96" $<TARGET_FILE:${S_TARGET}>
      --gtest_filter=${S_FILTER})
  set_tests_properties(${S_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;MEZALO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
