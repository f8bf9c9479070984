# The game as a user gets it: the .deb of this build unpacked into a scratch root, its
# menu entry and metadata valid, and the installed game started headless from there.
include(${SRC}/../scenario/run.cmake)

execute_process(COMMAND ${MAKE_DEB} ${BUILD} ${OUT} RESULT_VARIABLE code OUTPUT_VARIABLE deb ERROR_VARIABLE err
                OUTPUT_STRIP_TRAILING_WHITESPACE)
expect("make-deb.sh exited ${code}: ${err}" code EQUAL 0)
expect("make-deb.sh made no package: ${deb}" EXISTS "${deb}")

execute_process(COMMAND dpkg-deb --field ${deb} Package Version Depends RESULT_VARIABLE code OUTPUT_VARIABLE fields)
expect("dpkg-deb cannot read the package (${code})" code EQUAL 0)
foreach(want "Package: kalovra" "Version: [0-9.]+-1" "Depends: .*libsdl2-2.0-0" "Depends: .*libsdl2-mixer-2.0-0")
  expect("the control fields lack ${want}:\n${fields}" fields MATCHES "${want}")
endforeach()

set(root ${OUT}/root)
execute_process(COMMAND dpkg-deb -x ${deb} ${root} RESULT_VARIABLE code)
expect("dpkg-deb -x exited ${code}" code EQUAL 0)
set(id org.kalovra.Kalovra)
foreach(f usr/bin/kalovra usr/share/applications/${id}.desktop usr/share/metainfo/${id}.metainfo.xml
          usr/share/icons/hicolor/48x48/apps/${id}.png usr/share/icons/hicolor/512x512/apps/${id}.png
          usr/share/kalovra/assets/icon.png usr/share/kalovra/assets/decks usr/share/kalovra/assets/fonts/LICENSE-GilliusADF.txt
          usr/share/doc/kalovra/copyright)
  expect("the package lacks /${f}" EXISTS ${root}/${f})
endforeach()
file(STRINGS ${root}/usr/share/applications/${id}.desktop icon REGEX "^Icon=")
expect("the menu entry names the icon ${icon}, not the installed one" icon STREQUAL "Icon=${id}")

# The checkers where installed (tools/install-deps.sh puts them in); without, the test
# says so and counts as skipped.
set(unchecked "")
find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND ${DESKTOP_VALIDATE} ${root}/usr/share/applications/${id}.desktop
                  RESULT_VARIABLE code OUTPUT_VARIABLE said ERROR_VARIABLE said)
  expect("desktop-file-validate: ${said}" code EQUAL 0)
  string(LENGTH "${said}" n)
  expect("desktop-file-validate warns: ${said}" n EQUAL 0)
else()
  string(APPEND unchecked " the menu entry (desktop-file-validate)")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --no-color ${root}/usr/share/metainfo/${id}.metainfo.xml
                  RESULT_VARIABLE code OUTPUT_VARIABLE said ERROR_VARIABLE said)
  expect("appstreamcli validate: ${said}" code EQUAL 0)
  expect("appstreamcli warns: ${said}" NOT said MATCHES "(^|\n)[EW]: ")
else()
  string(APPEND unchecked " the metadata (appstreamcli)")
endif()

# Started from the scratch root with no hint where its assets are: it finds its own.
unset(ENV{KALOVRA_ASSETS})
set(KALOVRA ${root}/usr/bin/kalovra)
file(WRITE ${OUT}/play.txt "wait 1100\ntap 160 300\nwait 600\nshot s.png\n")
kalovra_run(code err --headless --script play.txt --seed 3)
expect("the installed game exited ${code}: ${err}" code EQUAL 0)
expect("the installed game took no shot" EXISTS ${OUT}/s.png)
string(LENGTH "${err}" n)
expect("the installed game told errors: ${err}" n EQUAL 0)
if(unchecked)
  message("not checked, the checker is not installed:${unchecked}")
endif()
