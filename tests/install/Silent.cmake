# Runs the command given after "--" and fails when it exits with an error or says anything:
# checkers print their errors and warnings. -DOUTPUT=IGNORE leaves standard output out of it,
# for a command whose output is its product (a manual page rendered; warnings go to stderr).
#   cmake [-DOUTPUT=IGNORE] -P Silent.cmake -- COMMAND [ARG...]
set(command "")
set(seen_separator FALSE)
foreach(i RANGE 1 ${CMAKE_ARGC})
  if(i EQUAL CMAKE_ARGC)
    break()
  endif()
  if(seen_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(seen_separator TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "usage: cmake -P Silent.cmake -- COMMAND [ARG...]")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(OUTPUT STREQUAL "IGNORE")
  set(out "")
endif()
string(STRIP "${out}${err}" said)
if(NOT status EQUAL 0 OR NOT said STREQUAL "")
  list(JOIN command " " shown)
  message(FATAL_ERROR "${shown}\nexit status ${status}\n${said}")
endif()
