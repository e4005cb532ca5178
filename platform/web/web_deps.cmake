# The wasm32 libraries, built from Debian's sources by tools/web/build_deps.sh into a prefix
# outside the clone; a finished prefix is reused, so only a first configure takes minutes.
execute_process(
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/build_deps.sh
  OUTPUT_VARIABLE QUIZ_WEB_DEPS_OUT
  RESULT_VARIABLE QUIZ_WEB_DEPS_RESULT)
if(NOT QUIZ_WEB_DEPS_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/web/build_deps.sh failed")
endif()
string(STRIP "${QUIZ_WEB_DEPS_OUT}" QUIZ_WEB_DEPS_OUT)
string(REGEX REPLACE ".*\n" "" QUIZ_WEB_DEPS "${QUIZ_WEB_DEPS_OUT}")
message(STATUS "Web dependencies: ${QUIZ_WEB_DEPS}")

# libqrencode for the transfer code's QR, built apart (tools/web/build_qrencode.sh).
execute_process(
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/build_qrencode.sh
  OUTPUT_VARIABLE QUIZ_WEB_QRENCODE_OUT
  RESULT_VARIABLE QUIZ_WEB_QRENCODE_RESULT)
if(NOT QUIZ_WEB_QRENCODE_RESULT EQUAL 0)
  message(FATAL_ERROR "tools/web/build_qrencode.sh failed")
endif()
string(STRIP "${QUIZ_WEB_QRENCODE_OUT}" QUIZ_WEB_QRENCODE_OUT)
string(REGEX REPLACE ".*\n" "" QUIZ_WEB_QRENCODE "${QUIZ_WEB_QRENCODE_OUT}")

list(APPEND CMAKE_FIND_ROOT_PATH ${QUIZ_WEB_DEPS} ${QUIZ_WEB_QRENCODE})
set(ENV{PKG_CONFIG_LIBDIR} "${QUIZ_WEB_DEPS}/lib/pkgconfig:${QUIZ_WEB_QRENCODE}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# A new prefix (other versions) is asked again, not taken from the cache.
unset(__pkg_config_checked_SODIUM CACHE)
unset(pkgcfg_lib_SODIUM_sodium CACHE)
unset(__pkg_config_checked_QRENCODE CACHE)
unset(pkgcfg_lib_QRENCODE_qrencode CACHE)

# nlohmann-json is header-only: Debian's headers, and no other host header, in the include path.
set(QUIZ_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${QUIZ_WEB_INCLUDE})
if(NOT EXISTS ${QUIZ_WEB_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${QUIZ_WEB_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${QUIZ_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
# utfcpp is header-only too: Debian's headers, through a link of their own folder.
if(NOT EXISTS ${QUIZ_WEB_INCLUDE}/utf8cpp)
  file(CREATE_LINK /usr/include/utf8cpp ${QUIZ_WEB_INCLUDE}/utf8cpp SYMBOLIC)
endif()
add_library(utf8cpp INTERFACE)
target_include_directories(utf8cpp SYSTEM INTERFACE ${QUIZ_WEB_INCLUDE}/utf8cpp)
# libfmt is used header-only here: Debian's headers, compiled into the game's own sources.
if(NOT EXISTS ${QUIZ_WEB_INCLUDE}/fmt)
  file(CREATE_LINK /usr/include/fmt ${QUIZ_WEB_INCLUDE}/fmt SYMBOLIC)
endif()
add_library(fmt_header_only INTERFACE)
target_include_directories(fmt_header_only SYSTEM INTERFACE ${QUIZ_WEB_INCLUDE})
target_compile_definitions(fmt_header_only INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS fmt_header_only)

# The game throws where a layout names a missing control and catches what it can mend.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# clang sees a field the desktop's compiler does not flag.
add_compile_options(-Wno-unused-private-field)
# EM_ASM names its arguments $0, $1.
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)
# -Os: the game's own code is a small part of a frame's time, and 20 KB less to download
# compressed than at -O2 (the link stays at -O2, which compresses better than -Os there).
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
# Link-time optimisation of the game's own code (not the libraries', which made it larger):
# 14 KB less gzipped.
add_compile_options(-flto)
add_link_options(-flto)

# No wasm threads (they would need a cross-origin isolated page): platform/worker.h runs its
# work inline here, and nothing may pass -pthread.
add_library(quiz_no_threads INTERFACE)
add_library(Threads::Threads ALIAS quiz_no_threads)
