# The layer check on a small tree with one wrong include of each kind (SDL however it is
# spelled, a module reaching one it may not), and right ones around them: it must fail
# and name exactly the wrong ones, by file and line.
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${SRC}/fixture -P ${CHECKER}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with wrong includes:\n${out}${err}")
endif()
set(expected
  "app/Run.cpp:2: includes \"SDL.h\": only engine/sdl includes SDL"
  "backdrops/Backdrops.cpp:3: includes \"setup/Setup.h\": backdrops may include only engine, engine/text, engine/ui, game, backdrops"
  "engine/Core.h:3: includes \"engine/text/Charset.h\": engine may include only engine"
  "engine/text/Glyphs.h:3: includes \"game/PartyState.h\": engine/text may include only engine, engine/text"
  "engine/ui/Button.h:3: includes \"SDL2/SDL_image.h\": only engine/sdl includes SDL"
  "game/Vocabulary.h:4: includes \"setup/Roster.h\": game may include only engine, engine/text, engine/ui, game"
  "game/Vocabulary.h:5: includes \"SDL.h\": only engine/sdl includes SDL"
  "menu/Menu.cpp:4: includes \"table/Table.h\": menu may include only engine, engine/text, engine/ui, game, menu, setup, backdrops"
  "setup/Roster.cpp:2: includes \"table/Table.h\": setup may include only engine, engine/text, engine/ui, game, setup, backdrops"
  "setup/Roster.cpp:4: includes \"app/GameRoot.h\": setup may include only engine, engine/text, engine/ui, game, setup, backdrops"
  "table/Spin.cpp:4: includes \"menu/Menu.h\": table may include only engine, engine/text, engine/ui, game, table, setup, backdrops"
  "table/Spin.cpp:5: includes \"SDL_mixer.h\": only engine/sdl includes SDL")
string(REGEX MATCHALL "[^\n]+: includes [^\n]+" got "${err}")
if(NOT got STREQUAL expected)
  string(REPLACE ";" "\n" got_lines "${got}")
  string(REPLACE ";" "\n" want_lines "${expected}")
  message(FATAL_ERROR "the layer check said:\n${got_lines}\ninstead of:\n${want_lines}")
endif()
