# Helpers that every subsystem folder uses, so each folder's CMakeLists stays a few lines.

set(CORVELLA_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# corvella_add_library(<name> DEPS <targets...>): a static library of every .cpp in the
# calling folder (tests/ excluded), public headers in the folder itself.
function(corvella_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/tests/|/fuzz/")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC corvella_juce ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${CORVELLA_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY CORVELLA_LIBRARIES ${name})
endfunction()

# Where the online services of the tests, and of the programs they start, send their requests
# (the program's CORVELLA_SERVICES_HOST): a loopback port where nothing listens.
set(CORVELLA_TEST_SERVICES_HOST "https://127.0.0.1:9")

# What runs a GUI test binary on an X server of its own; CTest from 3.29 on takes a test's
# launcher as such, earlier ones through the emulator property.
set(CORVELLA_OWN_DISPLAY "${CMAKE_CURRENT_LIST_DIR}/run-on-own-display.sh")
if(CMAKE_VERSION VERSION_LESS 3.29)
  set(CORVELLA_TEST_LAUNCHER_PROPERTY CROSSCOMPILING_EMULATOR)
else()
  set(CORVELLA_TEST_LAUNCHER_PROPERTY TEST_LAUNCHER)
endif()

# corvella_add_tests(<name> DEPS <targets...> [GUI] [ASAN] [NO_LEAK_CHECK] [FOLDER <dir>] [TSAN <test files...>]):
# one GoogleTest binary of every .cpp in the calling folder's tests/ (or FOLDER, so one folder can
# hold a GUI and a plain binary), registered with CTest and gathered in the target corvella_tests.
# GUI tests run each on a virtual X display of its own (Xvfb); a build with CORVELLA_GUI_TESTS
# off leaves them out, and an AddressSanitizer build (CORVELLA_SANITIZE) makes only the GUI
# binaries marked ASAN. TSAN names the files of that folder (test_*.cpp) whose tests exercise
# worker threads: a ThreadSanitizer build (CORVELLA_TSAN) makes only the binaries that name some,
# each of those files and the folder's support sources alone, labelled "tsan".
# A folder that wants a label of its own for its tests sets the directory's LABELS property:
# a second label given through the discovered tests' properties would be read as a property name.
function(corvella_add_tests name)
  cmake_parse_arguments(ARG "GUI;ASAN;NO_LEAK_CHECK" "FOLDER" "DEPS;TSAN" ${ARGN})
  if(ARG_GUI AND NOT CORVELLA_GUI_TESTS)
    return()
  endif()
  if(ARG_GUI AND CORVELLA_SANITIZE AND NOT ARG_ASAN)
    return()
  endif()
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER tests)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp")
  set(labels unit)
  if(ARG_GUI)
    set(labels gui)
  endif()
  if(CORVELLA_TSAN)
    if(NOT ARG_TSAN)
      return()
    endif()
    list(FILTER sources EXCLUDE REGEX "/test_[^/]*\\.cpp$")
    list(TRANSFORM ARG_TSAN PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/")
    list(APPEND sources ${ARG_TSAN})
    set(labels tsan)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${CORVELLA_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY CORVELLA_TEST_TARGETS ${name})
  if(ARG_GUI)
    # Each GUI test runs on an X server of its own, so they run side by side: no test queries
    # a window that another process's test is just destroying.
    set_property(TARGET ${name} PROPERTY ${CORVELLA_TEST_LAUNCHER_PROPERTY} "${CORVELLA_OWN_DISPLAY}")
  endif()
  set(cost "")
  if(ARG_GUI AND CORVELLA_SANITIZE)
    # Under the checker a window test renders many times slower on every core it finds; CTest
    # counts each as four processors, or a dozen side by side pass their minute.
    set(cost PROCESSORS 4)
  endif()
  # No test reaches a host outside loopback, unless it points the services at its own server.
  set(environment ENVIRONMENT "CORVELLA_SERVICES_HOST=${CORVELLA_TEST_SERVICES_HOST}")
  if(CORVELLA_SANITIZE AND ARG_NO_LEAK_CHECK)
    # The leak checker's thread scan at exit crashes in processes that made a Mesa GL context
    # (failing tests that passed); those run with the address and undefined-behaviour checks.
    list(APPEND environment ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "${labels}" ${cost} ${environment})
endfunction()
