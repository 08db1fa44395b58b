# herocity_test(NAME sources... LIBS libs... [LABELS labels...])
# One GoogleTest executable per test folder; each test case is its own CTest entry.
function(herocity_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  # A folder whose sources are still being written is skipped rather than breaking the build.
  foreach(src ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      if(DEFINED ENV{CI})
        message(FATAL_ERROR "Test ${name} names ${src}, which does not exist")
      endif()
      message(WARNING "Test ${name} skipped: ${src} does not exist")
      return()
    endif()
  endforeach()
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  # The game comes from the shared copy (tests/CMakeLists.txt); the static library after it only
  # brings its headers, definitions and system libraries, since every symbol is found first.
  if("herocity_game" IN_LIST T_LIBS AND TARGET herocity_game_shared)
    list(PREPEND T_LIBS herocity_game_shared)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HEROCITY_SOURCE_DIR="${HEROCITY_SOURCE_DATA_DIR}")
  herocity_warnings(${name})
  # Test programs link the whole game; without position-independent linking they carry no dynamic
  # relocation table for it, which keeps each of them a third smaller on disk.
  target_link_options(${name} PRIVATE -no-pie)
  include(GoogleTest)
  # An empty LABELS value would swallow the next property name, so it is added only when given.
  set(props ENVIRONMENT "HEROCITY_DATA_ROOT=${HEROCITY_SOURCE_DATA_DIR};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${HEROCITY_SOURCE_DATA_DIR}/tests/lsan.supp")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ${props}
    DISCOVERY_TIMEOUT 60)
endfunction()

# herocity_bench(NAME sources... LIBS libs...)
function(herocity_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE HEROCITY_SOURCE_DIR="${HEROCITY_SOURCE_DATA_DIR}")
  herocity_warnings(${name})
endfunction()
