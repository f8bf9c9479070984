include(${SRC}/run.cmake)

# A copy of the assets with one thing of each kind broken: the game names each once,
# on stderr and in the dump, and goes on.
file(COPY ${ASSETS}/ DESTINATION ${OUT}/assets)
string(ASCII 255 254 stray)
file(APPEND ${OUT}/assets/fonts/Small4_Gold.fnt "${stray} stray bytes\n")
file(WRITE ${OUT}/assets/fonts/font_LED_Big_Orange.fnt "")
file(WRITE ${OUT}/assets/fonts/NotoSerif-Regular.ttf "not a font")
file(WRITE ${OUT}/assets/lbcov.png "not a picture")
file(WRITE ${OUT}/assets/snd_button.mp3 "not a sound")

set(ENV{KALOVRA_ASSETS} ${OUT}/assets)
file(WRITE ${OUT}/play.txt "wait 1100\ntap 160 300\nwait 600\ndump d.json\ntap 267 463\nwait 600\nshot s.png\n")
kalovra_run(code err --headless --script play.txt --seed 3)
expect("the run with broken assets exited ${code}: ${err}" code EQUAL 0)
expect("the run stopped before its last shot" EXISTS ${OUT}/s.png)

file(READ ${OUT}/d.json dump)
string(JSON n LENGTH "${dump}" errors)
set(told "")
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
  string(JSON line GET "${dump}" errors ${i})
  string(APPEND told "${line}\n")
endforeach()
foreach(want
    "fonts/Small4_Gold.fnt:[0-9]+: unknown line \"\\\\xff\\\\xfe\""
    "fonts/font_LED_Big_Orange.fnt: no char lines"
    "cannot load font \"fonts/NotoSerif-Regular.ttf\""
    "cannot load image \"lbcov.png\""
    "cannot load sound \"snd_button.mp3\"")
  expect("the dump does not tell: ${want}\n${told}" told MATCHES "${want}")
  expect("stderr does not tell: ${want}\n${err}" err MATCHES "${want}")
endforeach()
expect("${n} errors for five broken files:\n${told}" n EQUAL 5)

# The info pages are made when first opened, but a broken heading font (theirs alone) is
# still told at start, in a run that never opens them nor dumps.
file(REMOVE_RECURSE ${OUT}/assets2)
file(COPY ${ASSETS}/ DESTINATION ${OUT}/assets2)
file(WRITE ${OUT}/assets2/fonts/NotoSerif-Bold.ttf "not a font")
set(ENV{KALOVRA_ASSETS} ${OUT}/assets2)
file(WRITE ${OUT}/first.txt "shot first.png\n")
kalovra_run(code err --headless --script first.txt --seed 3)
expect("the run with a broken heading font exited ${code}: ${err}" code EQUAL 0)
expect("the broken heading font is not told at start: ${err}" err MATCHES
  "cannot load font \"fonts/NotoSerif-Bold.ttf\"")
