# Every option the installed program's --help lists has its entry in the installed manual
# page, so the page does not fall behind when an option is added.
#   cmake -DPREFIX=DIR -DBINDIR=bin -P ManualOptions.cmake
execute_process(COMMAND ${PREFIX}/${BINDIR}/panselhill --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
execute_process(COMMAND gzip -dc ${PREFIX}/share/man/man6/panselhill.6.gz OUTPUT_VARIABLE manual)
if(NOT status EQUAL 0 OR manual STREQUAL "")
  message(FATAL_ERROR "panselhill --help (exit status ${status}) or the manual page gave nothing")
endif()
# roff writes a minus in an option as "\-".
string(REPLACE "\\-" "-" manual "${manual}")
string(REGEX MATCHALL "--[a-z-]+" options "${help}")
list(REMOVE_DUPLICATES options)
list(LENGTH options count)
set(missing "")
foreach(option IN LISTS options)
  string(REGEX MATCH "\n\\.B[IR]?[^\n]* ${option}[ \n]" entry "${manual}")
  if(NOT entry)
    list(APPEND missing ${option})
  endif()
endforeach()
if(count LESS 15 OR missing)
  message(FATAL_ERROR "${count} options in --help; not in the manual page: ${missing}")
endif()
