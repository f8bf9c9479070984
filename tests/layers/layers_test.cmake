# The layer check on a small tree with one wrong include of each kind, and right ones
# around them: it must fail and name exactly the wrong ones, by file and line.
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${SRC}/fixture -P ${CHECKER}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with wrong includes:\n${out}${err}")
endif()
set(expected
  "app/Run.cpp:2: includes \"SDL.h\": only engine/sdl includes SDL"
  "engine/Core.h:3: includes \"engine/text/Charset.h\": engine may include only engine"
  "engine/text/Glyphs.h:3: includes \"game/PartyState.h\": engine/text may include only engine, engine/text"
  "game/Vocabulary.h:4: includes \"setup/Roster.h\": game may include only engine, engine/text, engine/ui, game"
  "setup/Roster.cpp:4: includes \"app/GameRoot.h\": module may include only engine, engine/text, engine/ui, game, module")
string(REGEX MATCHALL "[^\n]+: includes [^\n]+" got "${err}")
if(NOT got STREQUAL expected)
  string(REPLACE ";" "\n" got_lines "${got}")
  string(REPLACE ";" "\n" want_lines "${expected}")
  message(FATAL_ERROR "the layer check said:\n${got_lines}\ninstead of:\n${want_lines}")
endif()
