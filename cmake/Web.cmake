# The game for the browser (WebAssembly, emscripten): the same engine, game and app sources as
# the desktop, with the web's platform pieces (Web*.cpp) in place of the desktop-only ones
# (libcurl, the save thread, SDL_mixer loaded at run time) and without the embedded rule server:
# the page asks the rule server at its own origin. The libraries come from scripts/web-deps.
# Configure with `emcmake cmake -S . -B build-web -DPIPMERGE_WEB_DEPS=…` (scripts/dev web does).
set(PIPMERGE_WEB_DEPS "${CMAKE_SOURCE_DIR}/.web-deps/prefix" CACHE PATH "Libraries built by scripts/web-deps")
if(NOT EXISTS "${PIPMERGE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${PIPMERGE_WEB_DEPS}: run scripts/web-deps first")
endif()

# Exceptions are caught in the frame loop and the driver, as on the desktop: WebAssembly's own
# exceptions, which need no call through JavaScript around each call that may throw (a smaller,
# quicker program). The routines' coroutines hand over to each other by tail calls. Both are in
# every browser since 2023.
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)

add_library(web-deps INTERFACE)
# Standard headers that emscripten's libc++ lacks or keeps partial (cmake/web-compat).
target_include_directories(web-deps SYSTEM BEFORE INTERFACE "${CMAKE_SOURCE_DIR}/cmake/web-compat")
target_include_directories(web-deps SYSTEM INTERFACE "${PIPMERGE_WEB_DEPS}/include" "${PIPMERGE_WEB_DEPS}/include/SDL2")
target_link_libraries(web-deps INTERFACE
  "${PIPMERGE_WEB_DEPS}/lib/libSDL2_ttf.a" "${PIPMERGE_WEB_DEPS}/lib/libSDL2_image.a"
  "${PIPMERGE_WEB_DEPS}/lib/libSDL2_mixer.a" "${PIPMERGE_WEB_DEPS}/lib/libSDL2.a"
  "${PIPMERGE_WEB_DEPS}/lib/libfreetype.a" "${PIPMERGE_WEB_DEPS}/lib/libpng16.a"
  "${PIPMERGE_WEB_DEPS}/lib/libz.a" "${PIPMERGE_WEB_DEPS}/lib/libcrypto.a")
# spdlog and fmt as headers only: no compiled copies of them exist for the web.
target_compile_definitions(web-deps INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)

set(WEB_DESKTOP_ONLY "/(CurlHttpClient|CurlLibrary|LoadedLibrary|SaveWriter|MixerLibrary|TtfLibrary|ImageLibrary|Share)\\.cpp$")
# The same rooms as the desktop's, each building only on the ones below it (cmake/Rooms.cmake).
include(cmake/Rooms.cmake)
pipmerge_room(engine EXCLUDE "${WEB_DESKTOP_ONLY}")
target_link_libraries(engine PUBLIC web-deps)
target_compile_definitions(engine PRIVATE PIPMERGE_FONTS="/assets/fonts")
pipmerge_game_rooms()

# The app's sources are the page's program itself (its entry is the browser's backend).
pipmerge_room_sources(app APP_SOURCES EXCLUDE "src/app/main\\.cpp$")
pipmerge_room_view(app APP_VIEW)
add_executable(pipmerge ${APP_SOURCES})
target_include_directories(pipmerge PRIVATE ${APP_VIEW})
target_link_libraries(pipmerge PRIVATE puzzle)
target_compile_definitions(pipmerge PRIVATE PIPMERGE_ASSETS="/assets")
set_target_properties(pipmerge PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")
# The shipped files (fonts, default rules, the services' configuration) as the page's data file.
target_link_options(pipmerge PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/fonts@/assets/fonts"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/services@/assets/services"
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=1
  # What SDL's audio and timers call in the page (as emscripten's own SDL2 adds them); in a
  # file, as their names begin with a "$" that the build's shell would take for a variable.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web-library-functions.json
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','IDBFS']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
set_property(TARGET pipmerge APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/fonts ${CMAKE_SOURCE_DIR}/assets/services)
# The home-screen icons, painted at build time by the game's own art and written by its own PNG
# writer: a small program of those sources, built by the same toolchain and run by node (which
# the toolchain runs on), writing into build-web/icons.
add_executable(pipmerge-icons tools/icons/main.cpp src/app/art/IconArt.cpp src/app/art/DiceArt.cpp
  src/app/art/Raster.cpp)
target_include_directories(pipmerge-icons PRIVATE ${APP_VIEW})
target_link_libraries(pipmerge-icons PRIVATE engine)
# Its .wasm read from the disk at once: this toolchain's asynchronous start would fetch() it,
# which today's node has but cannot point at a file.
target_link_options(pipmerge-icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)
# emcmake's emulator is node with a flag that today's node refuses (its threads are no longer
# experimental): node alone.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 WEB_NODE)
set_target_properties(pipmerge-icons PROPERTIES CROSSCOMPILING_EMULATOR ${WEB_NODE})
set(WEB_ICONS ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${WEB_ICONS}/icons.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_ICONS}
  COMMAND pipmerge-icons ${WEB_ICONS}
  DEPENDS pipmerge-icons
  COMMENT "Painting the home-screen icons")
# The site: the page, its scripts, the manifest and the game's files by their content's hash
# (build-web/site).
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/files.js
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/web-assemble.py ${CMAKE_BINARY_DIR}
  DEPENDS pipmerge ${WEB_PAGE_FILES} ${WEB_ICONS}/icons.json ${CMAKE_SOURCE_DIR}/scripts/web-assemble.py
  COMMENT "Assembling the web site")
add_custom_target(web-site ALL DEPENDS ${CMAKE_BINARY_DIR}/site/files.js)

# The web benchmark's anchor (bench/web_budgets.py): a page that links the same SDL2 alone and
# draws every animation frame through WebGL, in build-web/bench/minimal-sdl-page/.
set(MINIMAL_SDL_PAGE_DIR ${CMAKE_BINARY_DIR}/bench/minimal-sdl-page)
add_executable(minimal-sdl-page bench/support/MinimalSdlPage.cpp)
target_include_directories(minimal-sdl-page SYSTEM PRIVATE "${PIPMERGE_WEB_DEPS}/include/SDL2")
target_link_libraries(minimal-sdl-page PRIVATE "${PIPMERGE_WEB_DEPS}/lib/libSDL2.a")
target_link_options(minimal-sdl-page PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web-library-functions.json)
set_target_properties(minimal-sdl-page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MINIMAL_SDL_PAGE_DIR} SUFFIX ".js")
configure_file(bench/support/minimal-sdl-page.html ${MINIMAL_SDL_PAGE_DIR}/index.html COPYONLY)
