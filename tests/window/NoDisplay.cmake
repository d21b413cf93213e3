# Runs the windowed test executable EXE with no display at all, as a build machine without X would:
# every test that needs a window must skip, none may crash or fail, and at least one must say it
# skipped (otherwise a display was found after all and this proves nothing).
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ${EXE}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
string(REGEX MATCH "\\[  SKIPPED \\] ([0-9]+) test" found "${output}")
set(skipped "${CMAKE_MATCH_1}")
if(NOT status EQUAL 0 OR NOT skipped OR skipped EQUAL 0)
  string(LENGTH "${output}" length)
  math(EXPR from "${length} - 4000")
  if(from LESS 0)
    set(from 0)
  endif()
  string(SUBSTRING "${output}" ${from} -1 tail)
  message(FATAL_ERROR "without a display ${EXE} ended with '${status}' (want 0 with skips): ...\n${tail}")
endif()
message(STATUS "without a display: ${skipped} tests skipped, the rest passed")
