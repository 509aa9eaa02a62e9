# The libraries of the browser build, from the prefix scripts/web-deps.sh compiles out of
# Debian's source packages (PF_WEB_PREFIX), under the names the native build finds them by.
# Nothing is looked for anywhere else: no pkg-config, no host folder, so a host header or
# library cannot slip into the browser build.
set(PF_WEB_PREFIX "" CACHE PATH "Prefix of the browser build's libraries (scripts/web-deps.sh)")
if(NOT PF_WEB_PREFIX OR NOT EXISTS "${PF_WEB_PREFIX}/include")
  message(FATAL_ERROR "PF_WEB_PREFIX (${PF_WEB_PREFIX}) holds no libraries: build with scripts/web.sh")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${PF_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(P "${PF_WEB_PREFIX}")

# web_library(TARGET INCLUDE_DIR [ARCHIVES...]): an imported target of headers and archives
# from the prefix, each checked to be there.
function(web_library target include)
  foreach(path "${P}/include/${include}" ${ARGN})
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "${path} is missing from the browser libraries: rerun scripts/web.sh")
    endif()
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE "${P}/include/${include}")
  if(ARGN)
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

web_library(glm::glm "")
web_library(nlohmann_json::nlohmann_json "")
web_library(SDL2::SDL2 SDL2 "${P}/lib/libSDL2.a")
web_library(PkgConfig::IMGUI imgui "${P}/lib/libimgui.a")
web_library(PkgConfig::STB stb "${P}/lib/libstb.a")
# Emscripten's own OpenAL, over Web Audio (no port, nothing downloaded).
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
# WebGL2 is OpenGL ES 3.0: the renderer's GLES dialect, linked by emscripten itself.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
target_compile_definitions(OpenGL::GL INTERFACE PF_GLES)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

set(BULLET_INCLUDE_DIRS "${P}/include/bullet")
set(BULLET_LIBRARIES "${P}/lib/libBulletDynamics.a" "${P}/lib/libBulletCollision.a"
    "${P}/lib/libLinearMath.a")
set(PF_RECAST_INCLUDE "${P}/include/recastnavigation" CACHE PATH "" FORCE)
foreach(lib Recast Detour DetourCrowd)
  set(PF_${lib}_LIBRARY "${P}/lib/lib${lib}.a" CACHE FILEPATH "" FORCE)
endforeach()
foreach(path ${BULLET_INCLUDE_DIRS} ${BULLET_LIBRARIES} ${PF_RECAST_INCLUDE} ${PF_Recast_LIBRARY}
        ${PF_Detour_LIBRARY} ${PF_DetourCrowd_LIBRARY})
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing from the browser libraries: rerun scripts/web.sh")
  endif()
endforeach()
# The ImGui backends' sources, copied beside its headers as the desktop's package ships them.
set(PF_IMGUI_BACKEND_SRC "${P}/include/imgui/backends" CACHE PATH "" FORCE)
set(PF_IMGUI_BACKEND_INCLUDE "${P}/include/imgui/backends" CACHE PATH "" FORCE)

# Exceptions are caught in the loaders (bad content must be a message, not an abort).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The browser's clang finds the coroutine traits only in <experimental/coroutine> (its libc++
# predates <coroutine>, see platform/coroutine.h) and says so at every routine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
