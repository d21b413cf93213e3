# Every folder of sources is globbed so that new files need no CMake edit.
function(gh_glob out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# gh_test(NAME DIR LABEL [LIBS...]): one GoogleTest executable per source folder.
function(gh_test name dir label)
  gh_glob(srcs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE gh_test_support GTest::gtest_main gh_warnings ${ARGN})
  gtest_discover_tests(${name} PROPERTIES LABELS ${label}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
