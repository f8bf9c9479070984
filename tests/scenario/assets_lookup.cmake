include(${SRC}/run.cmake)

# The game as a user unpacks it: a prefix with bin/kalovra and nothing else, then with
# the assets where an install puts them.
unset(ENV{KALOVRA_ASSETS})
file(MAKE_DIRECTORY ${OUT}/prefix/bin)
file(CREATE_LINK ${KALOVRA} ${OUT}/prefix/bin/kalovra COPY_ON_ERROR)
set(KALOVRA ${OUT}/prefix/bin/kalovra)
file(WRITE ${OUT}/one.txt "wait 100\nshot one.png\n")

kalovra_run(code err --headless --script one.txt)
expect("with no assets anywhere the game exited ${code}" NOT code EQUAL 0)
expect("no assets: not one line saying where it looked: ${err}" err MATCHES
  "^kalovra: no assets found: looked in \"${OUT}/prefix/share/kalovra/assets\", \"${OUT}/prefix/bin/assets\" \\(set KALOVRA_ASSETS to the assets folder\\)\n$")
expect("a shot was taken with no assets" NOT EXISTS ${OUT}/one.png)

file(MAKE_DIRECTORY ${OUT}/prefix/share/kalovra)
file(CREATE_LINK ${ASSETS} ${OUT}/prefix/share/kalovra/assets SYMBOLIC)
kalovra_run(code err --headless --script one.txt)
expect("the installed layout exited ${code}: ${err}" code EQUAL 0)
expect("the installed layout took no shot" EXISTS ${OUT}/one.png)
string(LENGTH "${err}" told)
expect("the installed layout told errors: ${err}" told EQUAL 0)

# A folder named by the variable that holds no assets is said, not replaced.
set(ENV{KALOVRA_ASSETS} ${OUT}/nothing)
kalovra_run(code err --headless --script one.txt)
expect("a wrong KALOVRA_ASSETS exited ${code}" NOT code EQUAL 0)
expect("a wrong KALOVRA_ASSETS is not one line naming it: ${err}" err MATCHES
  "^kalovra: no assets in KALOVRA_ASSETS=\"${OUT}/nothing\" [^\n]*\n$")
