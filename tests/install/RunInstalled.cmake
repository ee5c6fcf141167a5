# Runs the installed game as a player's machine does: from a working folder that has nothing
# to do with the build, without --content or --data-dir, with a home of its own. It must find
# its content beside itself (also when started through a link), keep what it writes in the
# user's data folder (XDG) and leave the installed files as they were.
#   cmake -DPREFIX=DIR -DBINDIR=bin -DAPP_ID=ID -DSCRATCH=DIR -DVERSION=X.Y.Z -DSCRIPT=FILE -P RunInstalled.cmake
file(REMOVE_RECURSE ${SCRATCH})
set(home ${SCRATCH}/home)
set(data_home ${SCRATCH}/data)
set(elsewhere ${SCRATCH}/elsewhere)
file(MAKE_DIRECTORY ${home} ${data_home} ${elsewhere})
file(GLOB_RECURSE installed_before LIST_DIRECTORIES true RELATIVE ${PREFIX} ${PREFIX}/*)

set(problems "")
# Runs the installed program with ARGN in the unrelated folder; EXPECT is the wanted exit status.
function(run_installed name expect program)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${data_home}
      ASAN_OPTIONS=detect_leaks=0 ${program} ${ARGN}
    WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${name}_output "${out}" PARENT_SCOPE)
  if(NOT status STREQUAL "${expect}")
    list(JOIN ARGN " " shown)
    set(problems "${problems}${program} ${shown}: exit status ${status}\n${out}${err}\n" PARENT_SCOPE)
  endif()
endfunction()

foreach(program panselhill panselhill-headless)
  run_installed(version 0 ${PREFIX}/${BINDIR}/${program} --version)
  if(NOT version_output STREQUAL "panselhill ${VERSION}\n")
    string(APPEND problems "${program} --version printed \"${version_output}\", not \"panselhill ${VERSION}\"\n")
  endif()
endforeach()

# The desktop entry's command is the installed game.
file(STRINGS ${PREFIX}/share/applications/${APP_ID}.desktop exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=" "" exec "${exec}")
if(NOT exec STREQUAL "${PREFIX}/${BINDIR}/panselhill")
  string(APPEND problems "the desktop entry starts \"${exec}\", not ${PREFIX}/${BINDIR}/panselhill\n")
else()
  run_installed(entry 0 ${exec} --version)
endif()

run_installed(check 0 ${PREFIX}/${BINDIR}/panselhill --check-content)
file(CREATE_LINK ${PREFIX}/${BINDIR}/panselhill-headless ${elsewhere}/linked-panselhill SYMBOLIC)
run_installed(linked 0 ${elsewhere}/linked-panselhill --check-content)
run_installed(scenario 0 ${PREFIX}/${BINDIR}/panselhill-headless --online --seed 1 --script ${SCRIPT})
file(REMOVE ${elsewhere}/linked-panselhill)

# Nothing written beside the program or in the working folder; the progress in the data folder.
file(GLOB_RECURSE installed_after LIST_DIRECTORIES true RELATIVE ${PREFIX} ${PREFIX}/*)
if(NOT installed_after STREQUAL installed_before)
  list(REMOVE_ITEM installed_after ${installed_before})
  string(APPEND problems "the installed tree changed: ${installed_after}\n")
endif()
file(GLOB left_in_working_folder ${elsewhere}/*)
if(left_in_working_folder)
  string(APPEND problems "files written into the working folder: ${left_in_working_folder}\n")
endif()
if(NOT EXISTS ${data_home}/panselhill/saves/save.txt.json)
  string(APPEND problems "no progress file in the data folder ${data_home}/panselhill\n")
endif()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
