# The libraries of the browser build, under the names the desktop's packages
# give them. ./dev web makes them: SDL2, SDL2_mixer and Bullet built with
# emscripten into CARGAME_WEB_DEPS/prefix; the header-only libraries (json,
# glm, CLI11, stb, tinyobjloader) seen through CARGAME_WEB_DEPS/headers, a
# folder of links to just their headers. The GL functions are emscripten's
# GLES 3 (WebGL 2) headers.
set(CARGAME_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps CACHE PATH
    "Where ./dev web built the browser's libraries")
set(web_prefix ${CARGAME_WEB_DEPS}/prefix)
set(web_headers ${CARGAME_WEB_DEPS}/headers)
if(NOT EXISTS ${web_prefix}/lib/cmake/SDL2 OR NOT EXISTS ${web_headers})
  message(FATAL_ERROR "The browser's libraries are not built: run ./dev web")
endif()

foreach(name nlohmann_json::nlohmann_json CLI11::CLI11 glm::glm)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers})
endforeach()
# No threads in the browser build (see engine/core/threading.h).
add_library(Threads::Threads INTERFACE IMPORTED)
# GL comes with emscripten's own libraries at link time.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)

# stb and tinyobjloader ship only headers here: their implementations are
# compiled from the same headers.
add_library(cargame_web_stb STATIC ${CMAKE_SOURCE_DIR}/web/stb_implementation.cpp)
add_library(cargame_web_tinyobjloader STATIC ${CMAKE_SOURCE_DIR}/web/tinyobjloader_implementation.cpp)
foreach(target cargame_web_stb cargame_web_tinyobjloader)
  target_include_directories(${target} SYSTEM PUBLIC ${web_headers})
  # Other people's code: their warnings are not ours to fix.
  target_compile_options(${target} PRIVATE -w)
endforeach()
add_library(PkgConfig::STB ALIAS cargame_web_stb)
add_library(tinyobjloader::tinyobjloader ALIAS cargame_web_tinyobjloader)

set(BULLET_INCLUDE_DIRS ${web_prefix}/include/bullet)
set(BULLET_LIBRARIES ${web_prefix}/lib/libBulletDynamics.a ${web_prefix}/lib/libBulletCollision.a
    ${web_prefix}/lib/libLinearMath.a)

# Given explicitly: emscripten's own SDL2 config would ask for its port.
set(SDL2_DIR ${web_prefix}/lib/cmake/SDL2)
find_package(SDL2 REQUIRED CONFIG PATHS ${SDL2_DIR} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2_mixer REQUIRED CONFIG PATHS ${web_prefix}/lib/cmake/SDL2_mixer NO_DEFAULT_PATH
             NO_CMAKE_FIND_ROOT_PATH)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
endif()

# What libc++ 13 of this emscripten lacks, for every file of ours.
set(web_compat ${CMAKE_SOURCE_DIR}/web/compat)
include_directories(BEFORE SYSTEM ${web_compat})
# clang 14 finds the coroutine types through the stand-in <coroutine> as the
# experimental ones it still accepts, and warns that it soon will not.
add_compile_options(-include ${web_compat}/web_compat.h -fexceptions
                    -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
