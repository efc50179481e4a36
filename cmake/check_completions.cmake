cmake_minimum_required(VERSION 3.25)
# Run as a script: installs the build BUILD into a scratch prefix and runs
# CHECK (scripts/check-completions) on it.
set(prefix "${BUILD}/completions-check")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                OUTPUT_QUIET RESULT_VARIABLE status)
if(status EQUAL 0)
  execute_process(COMMAND "${CHECK}" "${prefix}" RESULT_VARIABLE status)
endif()
file(REMOVE_RECURSE "${prefix}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed completions do not complete (${status})")
endif()
