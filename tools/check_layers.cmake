# Fails when a source file includes a layer it may not see. Arrows point down only:
#   engine            (the core) itself
#   engine/text       engine
#   engine/ui         engine, engine/text
#   engine/sdl        engine; the only place that includes SDL
#   game              engine, engine/text, engine/ui
#   setup table backdrops menu (the modules)   the above and each other
#   app               anything but SDL
# tests/, bench/ and tools/ sit on top and are not checked.
# Usage: cmake -DSRC=<source root> [-DSTAMP=<file to touch when clean>] -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SRC)
  message(FATAL_ERROR "check_layers: give -DSRC=<source root>")
endif()

get_filename_component(SRC "${SRC}" ABSOLUTE)
set(KAL_MODULES setup table backdrops menu)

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
    set(layer "module")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

set(allowed_engine "engine")
set(allowed_engine/text "engine;engine/text")
set(allowed_engine/ui "engine;engine/text;engine/ui")
set(allowed_engine/sdl "engine;engine/sdl")
set(allowed_game "engine;engine/text;engine/ui;game")
set(allowed_module "engine;engine/text;engine/ui;game;module")

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/engine/*" "${SRC}/game/*" "${SRC}/app/*"
     "${SRC}/setup/*" "${SRC}/table/*" "${SRC}/backdrops/*" "${SRC}/menu/*")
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
    if(quote STREQUAL "<")
      if(target MATCHES "^SDL" AND NOT from STREQUAL "engine/sdl")
        set(bad "only engine/sdl includes SDL")
      endif()
    else()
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
