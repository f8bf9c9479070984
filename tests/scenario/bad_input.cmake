include(${SRC}/run.cmake)

# Each case: script text, extra options, the error the runner must print.
file(WRITE ${OUT}/unknown.txt "wait 10\nfly 1 2\n")
kalovra_run(code err --headless --script unknown.txt)
expect("an unknown command exited ${code}" code EQUAL 2)
expect("no line named: ${err}" err MATCHES "unknown.txt:2: unknown command")

kalovra_run(code err --headless --script missing.txt)
expect("a missing script exited ${code}" code EQUAL 2)
expect("the missing script is not named: ${err}" err MATCHES "missing.txt")

file(WRITE ${OUT}/noshot.txt "wait 10\nshot no/such/dir/s.png\n")
kalovra_run(code err --headless --script noshot.txt)
expect("an unwritable shot exited ${code}" code EQUAL 2)
expect("the shot line is not named: ${err}" err MATCHES "noshot.txt:2:")

foreach(opt "--bogus" "--seed;abc" "--size;12by3" "--scale;0" "--decks")
  kalovra_run(code err --headless --script noshot.txt ${opt})
  expect("option ${opt} exited ${code}" code EQUAL 2)
endforeach()

kalovra_run(code err --help)
expect("--help exited ${code}" code EQUAL 0)
