# Turns the scdoc sources in man/ into man pages and installs them.
# PLOVRIN_MAN_PAGES: AUTO builds them when scdoc is there (so a plain build
# never needs it), ON requires scdoc (the package build), OFF skips them.
set(PLOVRIN_MAN_PAGES AUTO CACHE STRING "Build the man pages with scdoc: AUTO, ON or OFF")
set_property(CACHE PLOVRIN_MAN_PAGES PROPERTY STRINGS AUTO ON OFF)

if(PLOVRIN_MAN_PAGES STREQUAL "OFF")
  return()
endif()
find_program(SCDOC scdoc)
if(NOT SCDOC)
  if(PLOVRIN_MAN_PAGES STREQUAL "ON")
    message(FATAL_ERROR "PLOVRIN_MAN_PAGES is ON but scdoc is not installed")
  endif()
  message(STATUS "scdoc not found: the man pages are not built")
  return()
endif()

find_program(MAN_PROGRAM man)
set(plovrin_man_pages)
foreach(page plovrin.1 plovrin.toml.5)
  string(REGEX MATCH "[0-9]$" section "${page}")
  set(source "${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.scd")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/man/${page}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DSCDOC=${SCDOC} -DSOURCE=${source} -DOUTPUT=${output}
            -DVERSION=${PROJECT_VERSION} -P "${CMAKE_CURRENT_LIST_DIR}/scdoc_page.cmake"
    DEPENDS "${source}" "${CMAKE_CURRENT_LIST_DIR}/scdoc_page.cmake"
    COMMENT "Writing the man page ${page}"
    VERBATIM)
  list(APPEND plovrin_man_pages "${output}")
  install(FILES "${output}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
  if(PLOVRIN_TESTS AND MAN_PROGRAM)
    add_test(NAME "man_page.${page}"
             COMMAND "${CMAKE_COMMAND}" -DMAN=${MAN_PROGRAM} -DPAGE=${output}
                     -P "${CMAKE_CURRENT_LIST_DIR}/check_man_page.cmake")
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${plovrin_man_pages})
