# Every folder of sources is globbed so that new files need no CMake edit.
function(gh_glob out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# gh_test(NAME DIR LABEL [LIBS...]): one GoogleTest executable per source folder; a subfolder is
# an executable of its own.
function(gh_test name dir label)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE gh_test_support GTest::gtest_main gh_warnings ${ARGN})
  set(env "")
  if(label STREQUAL "window")
    # The GL driver and sound libraries keep allocations past exit from modules they unload,
    # which leak checking cannot attribute; the same code paths are leak-checked headless.
    set(env ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} ${env}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
