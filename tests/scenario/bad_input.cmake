include(${SRC}/run.cmake)

# Each case: script text, extra options, the error the runner must print.
file(WRITE ${OUT}/unknown.txt "wait 10\nfly 1 2\n")
kalovra_run(code err --headless --script unknown.txt)
expect("an unknown command exited ${code}" code EQUAL 2)
expect("no line named: ${err}" err MATCHES "unknown.txt:2: unknown command")

kalovra_run(code err --headless --script missing.txt)
expect("a missing script exited ${code}" code EQUAL 2)
expect("the missing script is not named: ${err}" err MATCHES "^script \"missing.txt\": does not exist\n$")

file(WRITE ${OUT}/noshot.txt "wait 10\nshot no/such/dir/s.png\n")
kalovra_run(code err --headless --script noshot.txt)
expect("an unwritable shot exited ${code}" code EQUAL 2)
expect("the shot line is not named: ${err}" err MATCHES "noshot.txt:2:")

foreach(opt "--bogus" "--seed;abc" "--size;12by3" "--scale;0" "--decks")
  kalovra_run(code err --headless --script noshot.txt ${opt})
  expect("option ${opt} exited ${code}" code EQUAL 2)
endforeach()

# A --lang the game has no such language for stops before anything runs, naming what it has.
file(WRITE ${OUT}/brief.txt "wait 10\n")
kalovra_run(code err --headless --script brief.txt --lang zz)
expect("--lang zz exited ${code}" code EQUAL 2)
expect("the unknown language is not named: ${err}" err MATCHES "--lang \"zz\": the game has no such language \\(it has [a-z, -]*en")
# An empty --lang, which the helper above would drop, is refused too.
execute_process(COMMAND ${KALOVRA} --headless --script brief.txt --lang "" RESULT_VARIABLE code ERROR_VARIABLE err
                OUTPUT_QUIET WORKING_DIRECTORY ${OUT})
expect("an empty --lang exited ${code}" code EQUAL 2)
expect("the empty --lang is not named: ${err}" err MATCHES "--lang needs a language code")
kalovra_run(code err --headless --script brief.txt --lang pt)
expect("--lang pt, for pt-BR, exited ${code}" code EQUAL 0)

kalovra_run(code err --help)
expect("--help exited ${code}" code EQUAL 0)

# A folder is not a script.
file(MAKE_DIRECTORY ${OUT}/folder)
kalovra_run(code err --headless --script folder)
expect("a folder as the script exited ${code}" code EQUAL 2)
expect("the folder is not named: ${err}" err MATCHES "^script \"folder\": is a folder, not a script\n$")

# A wait that would never end is refused before anything runs.
file(WRITE ${OUT}/forever.txt "wait 10\nwait 9223372036854775807\nwait 10\n")
kalovra_run(code err --headless --script forever.txt)
expect("an endless wait exited ${code}" code EQUAL 2)
expect("the endless wait is not named: ${err}" err MATCHES "forever.txt:2: time \"9223372036854775807\" is over the limit")

# A 1 MB word of escape codes: named on one short line, no raw control bytes.
string(ASCII 27 esc)
string(REPEAT "${esc}[31m" 200000 noise)
file(WRITE ${OUT}/noise.txt "wait 10\nfly${noise} 1 2\n")
kalovra_run(code err --headless --script noise.txt)
expect("a huge word exited ${code}" code EQUAL 2)
string(LENGTH "${err}" len)
expect("the error about a huge word is ${len} bytes long" len LESS 200)
expect("the huge word is not named, cut and escaped: ${err}" err MATCHES "noise.txt:2: unknown command \"fly\\\\x1b\\[31m")
string(FIND "${err}" "${esc}" raw)
expect("a raw escape byte reached the error" raw EQUAL -1)

# An option's bad value is named escaped too.
kalovra_run(code err --headless --script noise.txt --seed "4${esc}[2J")
expect("a --seed with an escape code exited ${code}" code EQUAL 2)
expect("the bad seed is not named escaped: ${err}" err MATCHES "--seed takes a whole number, not \"4\\\\x1b\\[2J\"")
string(FIND "${err}" "${esc}" raw)
expect("a raw escape byte reached the option error" raw EQUAL -1)

# A device or a FIFO named as the script is refused before a byte is read: reading
# either would never end.
execute_process(COMMAND mkfifo ${OUT}/pipe.txt)
foreach(special /dev/zero pipe.txt)
  kalovra_run(code err --headless --script ${special})
  expect("${special} as the script exited ${code}" code EQUAL 2)
  expect("${special} is not refused by name: ${err}" err MATCHES "^script \"${special}\": is not a regular file\n$")
endforeach()
