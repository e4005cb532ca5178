# The game for the browser: the same game library, the SDL platform's drawing, text, input
# and sound, and platform/web for what differs. The page lands in build/web/site/.
set(QUIZ_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(QUIZ_WEB_LIBS ${QUIZ_WEB_DEPS}/lib)

# All of platform/sdl but what the browser does its own way (assets, files, identifier,
# browser, the desktop's composition of the services).
quiz_glob(QUIZ_WEB_SOURCES platform/sdl)
foreach(name physfs_assets machine_device_id sdl_browser sdl_platform)
  list(REMOVE_ITEM QUIZ_WEB_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl/${name}.cpp)
endforeach()
quiz_glob(QUIZ_WEB_OWN platform/web)
# The browser's composition of the game, beside the desktop's in app/; the probe's limits
# as the desktop reads them, without libcurl.
list(APPEND QUIZ_WEB_OWN ${CMAKE_CURRENT_SOURCE_DIR}/app/web_main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/http/probe_limits.cpp)

add_library(quiz_web_deps INTERFACE)
target_include_directories(quiz_web_deps SYSTEM INTERFACE ${QUIZ_WEB_DEPS}/include
  ${QUIZ_WEB_DEPS}/include/SDL2 ${QUIZ_WEB_DEPS}/include/harfbuzz
  ${QUIZ_WEB_DEPS}/include/freetype2)
# Linked as files: "-lSDL2_mixer" would make emcc reach for its download port.
target_link_libraries(quiz_web_deps INTERFACE
  ${QUIZ_WEB_LIBS}/libSDL2_ttf.a ${QUIZ_WEB_LIBS}/libSDL2_image.a
  ${QUIZ_WEB_LIBS}/libSDL2_mixer.a ${QUIZ_WEB_LIBS}/libSDL2.a
  ${QUIZ_WEB_LIBS}/libharfbuzz.a ${QUIZ_WEB_LIBS}/libfreetype.a
  ${QUIZ_WEB_LIBS}/libwebpdemux.a ${QUIZ_WEB_LIBS}/libwebp.a ${QUIZ_WEB_LIBS}/libz.a)

# The assets the first frames need, as files of the preloaded data; the rest in site/lazy/
# (tools/web/stage_assets.sh holds the one list).
set(QUIZ_WEB_STAGE ${CMAKE_BINARY_DIR}/web-assets)
file(GLOB_RECURSE QUIZ_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
add_custom_command(
  OUTPUT ${QUIZ_WEB_STAGE}/stamp
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/stage_assets.sh
          ${CMAKE_CURRENT_SOURCE_DIR}/assets ${QUIZ_WEB_STAGE} ${QUIZ_WEB_SITE}
  DEPENDS ${QUIZ_ASSET_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/stage_assets.sh
          ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/subset_fonts.py
  COMMENT "Staging the web assets")
add_custom_target(quiz_web_assets DEPENDS ${QUIZ_WEB_STAGE}/stamp)

add_executable(surname-quiz ${QUIZ_WEB_SOURCES} ${QUIZ_WEB_OWN})
add_dependencies(surname-quiz quiz_web_assets)
target_link_libraries(surname-quiz PRIVATE quiz_game quiz_files quiz_web_deps)
set_target_properties(surname-quiz PROPERTIES OUTPUT_NAME quiz SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${QUIZ_WEB_SITE})
# CMake mangles the $ in these names, so they come from a file.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.txt "[\"$autoResumeAudioContext\",\"$dynCall\"]")
target_link_options(surname-quiz PRIVATE
  -O2 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sMAX_WEBGL_VERSION=2 -lGL -lidbfs.js -sFORCE_FILESYSTEM=1
  "SHELL:--preload-file ${QUIZ_WEB_STAGE}/assets@/assets"
  "SHELL:--preload-file ${QUIZ_WEB_STAGE}/web@/web"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/pre.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.txt
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString','ccall']")
set_property(TARGET surname-quiz APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/pre.js ${QUIZ_WEB_STAGE}/stamp
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/finish_site.sh
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/site/index.html
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/site/sw.js
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/site/manifest.webmanifest
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/art/svg/icon.svg)

# The page, the manifest, the service worker (named after this build) and compressed copies.
add_custom_command(TARGET surname-quiz POST_BUILD
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/finish_site.sh
          ${CMAKE_CURRENT_SOURCE_DIR} ${QUIZ_WEB_SITE}
  COMMENT "Finishing build/web/site")

# The floor the page's start-up is measured against: one cleared frame, built the same way.
add_executable(quiz_floor_web ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/floor/floor_page.cpp)
target_link_libraries(quiz_floor_web PRIVATE quiz_web_deps)
set_target_properties(quiz_floor_web PROPERTIES OUTPUT_NAME floor SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floor)
target_link_options(quiz_floor_web PRIVATE -O2 -sENVIRONMENT=web -lGL)
# Not part of the site: its page beside it in build/web/floor/.
add_custom_command(TARGET quiz_floor_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/site/floor.html
          ${CMAKE_BINARY_DIR}/floor/index.html
  COMMAND gzip -9 -k -f -n floor.js floor.wasm
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/floor)
