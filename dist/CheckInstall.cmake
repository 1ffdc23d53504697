# Installs the build under ROOT (prefix PREFIX, as the package does) and checks what a user
# and a software centre meet there: every file in its place, the menu entry and the
# AppStream data valid, the compressed manual pages free of roff warnings, both programs,
# their manual pages and the changelog naming the project's version, the program starting
# from its install folder and writing nothing into it. Run by ctest; the variables come
# from dist/CMakeLists.txt.

foreach(tool DESKTOP_FILE_VALIDATE APPSTREAMCLI GROFF GZIP)
  if(NOT ${tool} OR NOT EXISTS "${${tool}}")
    message(FATAL_ERROR "${tool} is missing; scripts/setup.sh installs it "
      "(Debian packages desktop-file-utils, appstream, groff-base, gzip)")
  endif()
endforeach()

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# Runs a command; fails unless it ends with status 0. Its output goes to <prefix>_out/_err.
function(run prefix)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(JOIN " " command ${ARGN})
    fail("${command}: status ${rc}\n${out}${err}")
  endif()
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${ROOT}")
set(P "${ROOT}${PREFIX}")
run(install "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${P}")

# The files in their places.
set(desktop "${P}/${DATADIR}/applications/${APP_ID}.desktop")
set(metainfo "${P}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml")
set(manpages "${P}/${MANDIR}/man1/quon.1.gz" "${P}/${MANDIR}/man1/quon-calc.1.gz")
set(changelog "${P}/${DOC_DIR}/changelog.gz")
foreach(file "${P}/${BINDIR}/quon" "${P}/${BINDIR}/quon-calc" ${manpages} "${desktop}" "${metainfo}"
    "${P}/${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg"
    "${P}/${ENGINES_DIR}/libquon_media_engines.so" "${P}/${DOC_DIR}/copyright" "${changelog}")
  if(NOT EXISTS "${file}")
    fail("not installed: ${file}")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${P}/${DATA_DIR}")
  fail("the folder of the information material is not installed: ${P}/${DATA_DIR}")
endif()
# The program looks for its module at this path from its own folder.
if(NOT EXISTS "${P}/${BINDIR}/${ENGINES_FROM_PROGRAM}/libquon_media_engines.so")
  fail("the program would not find its module from ${P}/${BINDIR}: ${ENGINES_FROM_PROGRAM}")
endif()

# Menu entry and AppStream data, as software centres and desktops check them.
run(desktop "${DESKTOP_FILE_VALIDATE}" "${desktop}")
if(NOT desktop_out STREQUAL "" OR NOT desktop_err STREQUAL "")
  fail("desktop-file-validate ${desktop}:\n${desktop_out}${desktop_err}")
endif()
run(metainfo "${APPSTREAMCLI}" validate --no-net "${metainfo}")
run(tree "${APPSTREAMCLI}" validate-tree --no-net "${ROOT}")

# The manual pages format without a warning and name the version; so does the changelog.
function(unpacked var file)
  run(gzip "${GZIP}" -dc "${file}")
  set(${var} "${gzip_out}" PARENT_SCOPE)
endfunction()
set(unpacked_dir "${ROOT}/unpacked")
file(MAKE_DIRECTORY "${unpacked_dir}")
foreach(manpage IN LISTS manpages)
  unpacked(page "${manpage}")
  get_filename_component(name "${manpage}" NAME_WLE)
  file(WRITE "${unpacked_dir}/${name}" "${page}")
  run(man "${GROFF}" -man -Tutf8 -ww -z "${unpacked_dir}/${name}")
  if(NOT man_err STREQUAL "")
    fail("groff warns on ${manpage}:\n${man_err}")
  endif()
  string(REPLACE "-" "\\-" roff_version "${VERSION_TEXT}")
  string(FIND "${page}" "\"QUON\\-Zavurov ${roff_version}\"" at)
  if(at LESS 0)
    fail("the manual page ${manpage} does not name the version ${VERSION_TEXT}")
  endif()
endforeach()
unpacked(log "${changelog}")
string(FIND "${log}" "${PACKAGE_NAME} (${PACKAGE_VERSION}) " at)
if(NOT at EQUAL 0)
  fail("the changelog does not begin with the version ${PACKAGE_VERSION}:\n${log}")
endif()
file(REMOVE_RECURSE "${unpacked_dir}")

# Everything in the install folder, with its time, to see that running writes nothing.
function(snapshot var)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${P}/*")
  list(SORT entries)
  set(lines "")
  foreach(entry IN LISTS entries)
    file(TIMESTAMP "${entry}" time "%s")
    list(APPEND lines "${entry} ${time}")
  endforeach()
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()
snapshot(before)

# One version everywhere: both programs, the manual page and the AppStream release. The
# window program answers without a display.
set(home "${ROOT}/home")
file(MAKE_DIRECTORY "${home}")
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
set(ENV{HOME} "${home}")
set(ENV{XDG_CONFIG_HOME} "${home}/.config")
set(ENV{XDG_CACHE_HOME} "${home}/.cache")
run(calc "${P}/${BINDIR}/quon-calc" --version)
if(NOT calc_out STREQUAL "quon-calc (QUON-Zavurov) ${VERSION_TEXT}\n")
  fail("quon-calc --version: \"${calc_out}\", expected the version ${VERSION_TEXT}")
endif()
run(quon "${P}/${BINDIR}/quon" --version)
if(NOT quon_out STREQUAL "quon (QUON-Zavurov) ${VERSION_TEXT}\n")
  fail("quon --version: \"${quon_out}\", expected the version ${VERSION_TEXT}")
endif()
file(READ "${metainfo}" meta)
string(FIND "${meta}" "<release version=\"${VERSION}\"" at)
if(at LESS 0)
  fail("the AppStream data does not name the release ${VERSION}")
endif()

# quon-calc calculates from its install folder; the window program starts from there and
# runs until it is stopped.
run(q "${P}/${BINDIR}/quon-calc" q --q -0.25)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${P}/${BINDIR}/quon"
  WORKING_DIRECTORY "${home}" TIMEOUT 3 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc MATCHES "timeout")
  fail("the installed program ended at once (${rc}):\n${out}${err}")
endif()

snapshot(after)
if(NOT before STREQUAL after)
  fail("running the programs changed their install folder")
endif()

file(REMOVE_RECURSE "${ROOT}")
