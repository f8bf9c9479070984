include(${SRC}/run.cmake)

file(WRITE ${OUT}/start.txt "wait 1100\ndump d.json\nshot s.png\n")
kalovra_run(code err --headless --script start.txt --seed 11)
expect("start-up script failed (${code}): ${err}" code EQUAL 0)

file(READ ${OUT}/d.json dump)
string(JSON scene GET "${dump}" scene)
expect("scene is ${scene}, not s1" scene STREQUAL s1)
string(JSON root GET "${dump}" stage children 1 name)
string(JSON root_alpha GET "${dump}" stage children 1 alpha)
expect("the stage's second child is ${root}, not sGroup" root STREQUAL sGroup)
expect("sGroup is at opacity ${root_alpha}" root_alpha EQUAL 1)
foreach(key playern tdpn firstplay)
  string(JSON v GET "${dump}" state ${key})
  set(${key} ${v})
endforeach()
expect("playern is ${playern}" playern EQUAL 10)
expect("tdpn is ${tdpn}" tdpn EQUAL 50)
expect("firstplay is ${firstplay}" firstplay STREQUAL ON)
string(JSON n LENGTH "${dump}" state pDataName)
expect("pDataName has ${n} slots" n EQUAL 100)
string(JSON last GET "${dump}" state pDataName 99)
expect("slot 100 is named ${last}" last STREQUAL "PLAYER 100")
string(JSON avatars GET "${dump}" state pDataImage)

# A 320 by 480 PNG: width and height stand at bytes 16 to 23.
file(READ ${OUT}/s.png head LIMIT 24 HEX)
string(SUBSTRING "${head}" 32 16 size)
expect("the shot is not 320 by 480 (${size})" size STREQUAL 00000140000001e0)

# The same seed draws the same avatars; another seed others.
kalovra_run(code err --headless --script start.txt --seed 11)
file(READ ${OUT}/d.json again)
string(JSON avatars2 GET "${again}" state pDataImage)
expect("the same seed drew other avatars" avatars STREQUAL avatars2)
kalovra_run(code err --headless --script start.txt --seed 12)
file(READ ${OUT}/d.json other)
string(JSON avatars3 GET "${other}" state pDataImage)
expect("another seed drew the same avatars" NOT avatars STREQUAL avatars3)

# --timings says how long the start took, on one line of stderr after the first shot;
# without it nothing of the kind is said.
file(WRITE ${OUT}/first.txt "shot first.png\nwait 100\nshot second.png\n")
kalovra_run(code err --headless --script first.txt --timings)
expect("the timed start failed (${code}): ${err}" code EQUAL 0)
expect("no timings line: ${err}" err MATCHES
  "^timings: platform [0-9]+\\.[0-9] ms, game [0-9]+\\.[0-9] ms, first shot [0-9]+\\.[0-9] ms\n$")
kalovra_run(code err --headless --script first.txt)
expect("timings without --timings: ${err}" NOT err MATCHES "timings")
