# Fails when a source file includes a layer it may not see. Arrows point down only:
#   engine            (the core) itself
#   engine/text       engine
#   engine/ui         engine, engine/text
#   engine/sdl        engine; the only place that includes SDL
#   game              engine, engine/text, engine/ui
#   each module       the above, itself and the modules tools/modules.cmake lets it use
#   app               anything but SDL
# SDL is told by its headers' names, however they are written: <SDL.h>, "SDL_image.h",
# <SDL2/SDL_mixer.h>.
# tests/, bench/ and tools/ sit on top and are not checked.
# Usage: cmake -DSRC=<source root> [-DSTAMP=<file to touch when clean>] -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SRC)
  message(FATAL_ERROR "check_layers: give -DSRC=<source root>")
endif()

get_filename_component(SRC "${SRC}" ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/modules.cmake)

# The layer of a path relative to the source root, or "" for what is not checked.
function(kal_layer_of path out)
  string(REGEX MATCH "^[^/]+" top "${path}")
  set(layer "")
  if(top STREQUAL "engine")
    if(path MATCHES "^engine/(text|ui|sdl)/")
      set(layer "engine/${CMAKE_MATCH_1}")
    elseif(path MATCHES "^engine/[^/]+$")
      set(layer "engine")
    else()
      set(layer "engine/?")
    endif()
  elseif(top STREQUAL "game" OR top STREQUAL "app")
    set(layer "${top}")
  elseif(top IN_LIST KAL_MODULES)
    set(layer "${top}")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

set(allowed_engine "engine")
set(allowed_engine/text "engine;engine/text")
set(allowed_engine/ui "engine;engine/text;engine/ui")
set(allowed_engine/sdl "engine;engine/sdl")
set(allowed_game "engine;engine/text;engine/ui;game")
set(folders engine game app)
foreach(module IN LISTS KAL_MODULES)
  set(allowed_${module} "engine;engine/text;engine/ui;game;${module};${KAL_MODULE_USES_${module}}")
  list(FILTER allowed_${module} EXCLUDE REGEX "^$")
  list(APPEND folders ${module})
endforeach()

set(globs)
foreach(folder IN LISTS folders)
  list(APPEND globs "${SRC}/${folder}/*")
endforeach()
file(GLOB_RECURSE files RELATIVE "${SRC}" ${globs})
list(FILTER files INCLUDE REGEX "\\.(h|hpp|cpp|cc)$")
list(SORT files)

set(faults 0)
foreach(file IN LISTS files)
  kal_layer_of("${file}" from)
  if(from STREQUAL "")
    continue()
  endif()
  set(n 0)
  file(STRINGS "${SRC}/${file}" all_lines)
  foreach(line IN LISTS all_lines)
    math(EXPR n "${n} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(target "${CMAKE_MATCH_2}")
    set(bad "")
    get_filename_component(leaf "${target}" NAME)
    if(leaf MATCHES "^SDL([_.]|$)" OR target MATCHES "(^|/)SDL2/")
      if(NOT from STREQUAL "engine/sdl")
        set(bad "only engine/sdl includes SDL")
      endif()
    elseif(quote STREQUAL "\"")
      kal_layer_of("${target}" to)
      if(NOT from STREQUAL "app" AND NOT to STREQUAL "" AND NOT to IN_LIST allowed_${from})
        string(REPLACE ";" ", " may "${allowed_${from}}")
        set(bad "${from} may include only ${may}")
      endif()
    endif()
    if(bad)
      message("${file}:${n}: includes \"${target}\": ${bad}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "check_layers: ${faults} include(s) cross the layers")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
