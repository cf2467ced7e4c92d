# The browser build's third-party libraries: the same runehold:: aliases as the native build, pointing
# at what scripts/build-web-deps.sh put into RUNEHOLD_WEB_DEPS. Libraries are linked by path and the
# include folder holds copies, so no host folder (/usr/include, /usr/lib) ever reaches the compiler.
set(_deps "${RUNEHOLD_WEB_DEPS}")
foreach(_need include/fmt/format.h include/nlohmann/json.hpp include/mbedtls/aes.h lib/libmbedcrypto.a
              lib/libfmt.a)
  if(NOT EXISTS "${_deps}/${_need}")
    message(FATAL_ERROR "Browser build: ${_deps}/${_need} is missing; run scripts/build-web-deps.sh "
                        "(or `make web`), or set RUNEHOLD_WEB_DEPS")
  endif()
endforeach()

# C++ exceptions are off by default in emscripten; the game and its libraries throw and catch them.
# Emscripten's prebuilt runtime has the JS-based variant only (-fexceptions, not -fwasm-exceptions).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexceptions>)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# Sequences hand control from one coroutine to the next (symmetric transfer); clang lowers that to a
# guaranteed tail call, which needs WebAssembly's tail-call feature (Chrome 112, Firefox 121,
# Safari 18.2, node 20).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Debian's emscripten has only <experimental/coroutine> (see platform/Coroutine.h), which clang 14
# marks as going away.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# clang 14 flags members left out of a designated initializer ({.x = 1}); g++ and later clangs don't.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
# Small stand-ins for what emscripten's libc++ 13 lacks (web/compat/bit: std::bit_cast); searched
# before libc++'s own headers, which they include next.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")

add_library(runehold_json INTERFACE)
target_include_directories(runehold_json SYSTEM INTERFACE "${_deps}/include")
add_library(runehold::json ALIAS runehold_json)

add_library(runehold_fmt INTERFACE)
target_include_directories(runehold_fmt SYSTEM INTERFACE "${_deps}/include")
target_link_libraries(runehold_fmt INTERFACE "${_deps}/lib/libfmt.a")
add_library(runehold::fmt ALIAS runehold_fmt)

add_library(runehold_mbedtls INTERFACE)
target_include_directories(runehold_mbedtls SYSTEM INTERFACE "${_deps}/include")
target_link_libraries(runehold_mbedtls INTERFACE "${_deps}/lib/libmbedcrypto.a")
add_library(runehold::mbedtls ALIAS runehold_mbedtls)

if(RUNEHOLD_TESTS)
  foreach(_need lib/libgtest.a lib/libgmock.a lib/libgtest_main.a include/gtest/gtest.h)
    if(NOT EXISTS "${_deps}/${_need}")
      message(FATAL_ERROR "Browser build: ${_deps}/${_need} is missing; run scripts/build-web-deps.sh")
    endif()
  endforeach()
  add_library(runehold_gtest INTERFACE)
  target_include_directories(runehold_gtest SYSTEM INTERFACE "${_deps}/include")
  # Built without threads; say so to every user so gtest-port.h agrees with the library.
  target_compile_definitions(runehold_gtest INTERFACE GTEST_HAS_PTHREAD=0)
  target_link_libraries(runehold_gtest INTERFACE "${_deps}/lib/libgmock.a" "${_deps}/lib/libgtest.a")
  # Tests run under node: the real file system (assets/ by absolute path, temporary files), the
  # real environment variables, main's exit code as the process's, and a roomier stack.
  target_link_options(runehold_gtest INTERFACE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sTOTAL_STACK=8MB "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node-env.js")
  # Test programs link at -O1 (it comes after the build type's -O3; the last one counts). Their code
  # is still compiled at -O3; only wasm-opt's whole-program pass is skipped, which costs about 25 s a
  # test program against 1.5 s and makes no difference to a test run.
  target_link_options(runehold_gtest INTERFACE -O1)
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY
    CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/node-env.js")
  add_library(runehold::gtest ALIAS runehold_gtest)
  if(NOT TARGET GTest::gtest_main)
    add_library(runehold_gtest_main INTERFACE)
    target_link_libraries(runehold_gtest_main INTERFACE "${_deps}/lib/libgtest_main.a" runehold_gtest)
    add_library(GTest::gtest_main ALIAS runehold_gtest_main)
  endif()

  find_program(RUNEHOLD_NODE NAMES node nodejs REQUIRED
    DOC "node, to run the browser build's tests" NO_CMAKE_FIND_ROOT_PATH)
  # Emscripten 3.1.6 misreads node 18+'s fetch as a browser's; tail calls are behind a flag in node 18.
  set(RUNEHOLD_NODE_ARGS --no-experimental-fetch --experimental-wasm-return-call)
endif()
unset(_deps)
unset(_need)

# The front end's libraries (scripts/build-web-deps.sh builds them too), linked by path.
set(_deps "${RUNEHOLD_WEB_DEPS}")
set(RUNEHOLD_WEB_SDL_LIBS SDL2_ttf SDL2_image SDL2_mixer freetype png z SDL2)
set(RUNEHOLD_HAVE_WEB_SDL ON)
foreach(_lib IN LISTS RUNEHOLD_WEB_SDL_LIBS)
  if(NOT EXISTS "${_deps}/lib/lib${_lib}.a")
    set(RUNEHOLD_HAVE_WEB_SDL OFF)
  endif()
endforeach()
if(RUNEHOLD_HAVE_WEB_SDL)
  add_library(runehold_sdl2 INTERFACE)
  # <SDL.h> as SDL's own headers include each other, and <SDL2/SDL.h> alike.
  target_include_directories(runehold_sdl2 SYSTEM INTERFACE "${_deps}/include/SDL2" "${_deps}/include")
  foreach(_lib IN LISTS RUNEHOLD_WEB_SDL_LIBS)
    target_link_libraries(runehold_sdl2 INTERFACE "${_deps}/lib/lib${_lib}.a")
  endforeach()
  add_library(runehold::sdl2 ALIAS runehold_sdl2)
else()
  message(STATUS "Browser build: no SDL2 libraries in ${_deps}; the page is not built "
                 "(scripts/build-web-deps.sh builds them)")
endif()
unset(_deps)
unset(_lib)
