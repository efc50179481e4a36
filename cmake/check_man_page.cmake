cmake_minimum_required(VERSION 3.25)
# Run as a script: fails when man reports any warning while formatting PAGE
# (at 80 columns, so that the result does not depend on the terminal).
set(ENV{MANWIDTH} 80)
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND "${MAN}" --warnings -l "${PAGE}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man --warnings -l ${PAGE} (exit ${status}):\n${warnings}")
endif()
