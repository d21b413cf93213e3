# The browser build (emscripten): one thread, WebGL2, the assets packed beside the game.
# Debian builds no library for the browser, so the header-only ones come from their Debian -dev
# packages and SQLite is compiled from Debian's source package (scripts/web fetches it into
# GATEHOLD_SQLITE_DIR). The pictures and sounds are made by the tools built for this machine.

enable_testing()
set(GATEHOLD_WEB_DIR ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the browser game is written")
set(GATEHOLD_SQLITE_DIR "" CACHE PATH "Folder with sqlite3.c and sqlite3.h made from Debian's source package")
if(NOT EXISTS ${GATEHOLD_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "GATEHOLD_SQLITE_DIR ('${GATEHOLD_SQLITE_DIR}') holds no sqlite3.c: build with scripts/web")
endif()

# Emscripten's linker runs node scripts that need Debian's node-acorn, which a node from elsewhere
# does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The engine's layers are linked whole (components register from static initialisers).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# What emscripten's libc++ lacks, and what a build without threads does instead (compat/).
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/compat/Compat.hpp>"
  -fexceptions)
add_link_options(-fexceptions)
# The coroutines are named in std from std::experimental on purpose (compat/Compat.hpp).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/compat)
add_compile_definitions(GATEHOLD_SINGLE_THREADED=1)

# Debian's header-only libraries, each seen through a folder of its own, never all of /usr/include.
set(GH_DEBIAN_INCLUDE ${CMAKE_BINARY_DIR}/debian-include)
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} not found: install the Debian packages of scripts/web")
  endif()
  file(MAKE_DIRECTORY ${GH_DEBIAN_INCLUDE})
  file(CREATE_LINK /usr/include/${dir} ${GH_DEBIAN_INCLUDE}/${dir} SYMBOLIC)
endforeach()
foreach(target glm::glm nlohmann_json::nlohmann_json PkgConfig::STB)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${GH_DEBIAN_INCLUDE})
endforeach()
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${GH_DEBIAN_INCLUDE}/stb)
# Debian's libstb is built for this machine: the browser build compiles the parts it uses.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/stb_parts.c
  CONTENT "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/stb_vorbis_part.c CONTENT "#include <stb_vorbis.h>\n")
add_library(gh_stb STATIC ${CMAKE_BINARY_DIR}/stb_parts.c ${CMAKE_BINARY_DIR}/stb_vorbis_part.c)
target_include_directories(gh_stb SYSTEM PRIVATE ${GH_DEBIAN_INCLUDE}/stb)
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_LINK_LIBRARIES gh_stb)
set(STB_INCLUDE_DIR ${GH_DEBIAN_INCLUDE})
set(GATEHOLD_STB_INCLUDE_DIR ${GH_DEBIAN_INCLUDE}/stb)
add_library(Threads::Threads INTERFACE IMPORTED)
# The renderer's GL is the browser's WebGL2 (OpenGL ES 3.0), declared by emscripten's own headers.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
set_target_properties(PkgConfig::EPOXY PROPERTIES INTERFACE_LINK_OPTIONS
  "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

add_library(gh_sqlite3 STATIC ${GATEHOLD_SQLITE_DIR}/sqlite3.c)
target_include_directories(gh_sqlite3 SYSTEM PUBLIC ${GATEHOLD_SQLITE_DIR})
target_compile_definitions(gh_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0)
add_library(PkgConfig::SQLITE3 ALIAS gh_sqlite3)

# gh_host_tools(): builds sfxgen and spritegen for this machine and runs them, writing the sounds
# and pictures into GATEHOLD_HOST_ASSETS and the home-screen icons beside them (target
# gh_host_assets, whose files GH_HOST_ASSET_FILES and GH_HOST_ICON_FILES list: what follows them
# is redone only when they change). It also builds the headless game for this machine
# (GATEHOLD_HOST_GAME), which the browser build's own runs are compared with.
set(GATEHOLD_HOST_ASSETS ${CMAKE_BINARY_DIR}/host/assets)
include(${PROJECT_SOURCE_DIR}/cmake/GeneratedAssets.cmake)
set(GH_HOST_ASSET_FILES)
foreach(name IN LISTS GATEHOLD_SOUND_NAMES)
  list(APPEND GH_HOST_ASSET_FILES ${GATEHOLD_HOST_ASSETS}/sounds/${name}.wav)
endforeach()
foreach(name IN LISTS GATEHOLD_MUSIC_NAMES)
  list(APPEND GH_HOST_ASSET_FILES ${GATEHOLD_HOST_ASSETS}/sounds/${name}.ogg)
endforeach()
foreach(name IN LISTS GATEHOLD_SPRITE_NAMES)
  list(APPEND GH_HOST_ASSET_FILES ${GATEHOLD_HOST_ASSETS}/sprites/${name}.png)
endforeach()
set(GH_HOST_ICON_FILES)
foreach(name IN LISTS GATEHOLD_APP_ICONS)
  list(APPEND GH_HOST_ICON_FILES ${CMAKE_BINARY_DIR}/host/app-icons/${name}.png)
endforeach()
set(GATEHOLD_HOST_GAME ${CMAKE_BINARY_DIR}/host/app/gatehold)
# The build tree's made assets lie where the desktop's do (CMAKE_BINARY_DIR/assets beside the
# fonts), so a game run from the build tree finds them as the desktop's build tree does.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/assets)
foreach(kind sounds sprites)
  file(CREATE_LINK ${GATEHOLD_HOST_ASSETS}/${kind} ${CMAKE_BINARY_DIR}/assets/${kind} SYMBOLIC)
endforeach()
macro(gh_host_tools)
  include(ExternalProject)
  ExternalProject_Add(gh_host_assets
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/host
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DGATEHOLD_TESTS=OFF -DGATEHOLD_BENCH=OFF -DGATEHOLD_SDL=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target gh_sounds gh_sprites gh_app_icons gatehold
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${GH_HOST_ASSET_FILES} ${GH_HOST_ICON_FILES} ${GATEHOLD_HOST_GAME}
    USES_TERMINAL_BUILD ON)
endmacro()

# gh_web_page(TARGET): TARGET becomes the browser game in GATEHOLD_WEB_DIR: TARGET.js and
# TARGET.wasm, TARGET.data with every asset (the source assets with the made sounds, pictures and
# fonts, laid out as an installed game's assets folder), the page (index.html) with its web app
# manifest and home-screen icons, and last the service worker (sw.js) naming them all.
function(gh_web_page target)
  set(packed
    ${PROJECT_SOURCE_DIR}/assets@/assets
    ${GATEHOLD_HOST_ASSETS}/sounds@/assets/sounds
    ${GATEHOLD_HOST_ASSETS}/sprites@/assets/sprites
    ${CMAKE_BINARY_DIR}/assets/fonts@/assets/fonts)
  set(options -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web)
  foreach(entry ${packed})
    list(APPEND options "SHELL:--preload-file ${entry}")
  endforeach()
  target_link_options(${target} PRIVATE ${options})
  set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${GATEHOLD_WEB_DIR})
  # The packed data is made at link time: the link waits for the made assets and follows the source
  # ones; the page's files follow the link, so a change to any of them links again too.
  add_dependencies(${target} gh_host_assets)
  gh_glob(assets ${PROJECT_SOURCE_DIR}/assets/*)
  set(page ${PROJECT_SOURCE_DIR}/backends/web/index.html ${PROJECT_SOURCE_DIR}/backends/web/manifest.webmanifest
    ${GH_HOST_ICON_FILES})
  set(worker ${PROJECT_SOURCE_DIR}/backends/web/sw.js ${PROJECT_SOURCE_DIR}/cmake/WebWorker.cmake)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets} ${GH_HOST_ASSET_FILES} ${page} ${worker})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${GATEHOLD_WEB_DIR}
    COMMAND ${CMAKE_COMMAND} -D WEB_DIR=${GATEHOLD_WEB_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/WebWorker.cmake
    VERBATIM)
endfunction()

# gh_node_game(TARGET): TARGET becomes the game as a node program, beside the build tree's other
# programs: headless runs only (no page, no WebGL), reading the machine's own files (the build tree's
# assets, the saved game named with --prefs) as the desktop's build tree does.
function(gh_node_game target)
  set(environment ${PROJECT_SOURCE_DIR}/app/NodeEnvironment.js)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0 "SHELL:--pre-js ${environment}")
  set_target_properties(${target} PROPERTIES SUFFIX .js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${environment})
  add_dependencies(${target} gh_host_assets)
endfunction()

# Tests of the browser build itself, run under node (`ctest --preset web`): GoogleTest compiled
# from Debian's googletest source package (libgtest-dev ships it), on one thread.
function(gh_web_tests)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Each row: a test's name, its sources (a glob under tests/) and what it links.
  set(rows
    "compat|compat/*.cpp|"
    # The random ranges draw what the desktop's do, with the browser's own standard library.
    "random|engine/core/RandomTest.cpp|gh_core")
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 glob)
    list(GET fields 2 libs)
    gh_glob(srcs ${PROJECT_SOURCE_DIR}/tests/${glob})
    add_executable(test_web_${name} EXCLUDE_FROM_ALL ${srcs})
    target_link_libraries(test_web_${name} PRIVATE gtest_main gh_warnings ${libs})
    target_link_options(test_web_${name} PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
      -sALLOW_MEMORY_GROWTH=1)
    add_test(NAME web_${name} COMMAND node $<TARGET_FILE:test_web_${name}>)
  endforeach()
  # A seed plays the same campaign here as on the desktop: the headless game built for this machine
  # and the node one, line for line. Seed 1 plays all twelve missions, each wave's enemies, delays
  # and reward drawn, and buys four guns on the way.
  add_test(NAME web_same_campaign COMMAND ${CMAKE_COMMAND} -DNATIVE=${GATEHOLD_HOST_GAME}
    -DNODE_GAME=$<TARGET_FILE:gatehold_node> -DSEED=1
    -DWORK=${CMAKE_BINARY_DIR}/same-campaign -P ${PROJECT_SOURCE_DIR}/tests/web/SameCampaign.cmake)
  set_tests_properties(web_same_campaign PROPERTIES TIMEOUT 300)
endfunction()
