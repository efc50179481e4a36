# The completion scripts for bash, zsh and fish are written by the built
# program from its own command-line definition (`plovrin --completion SHELL`)
# into completions/ of the build, and installed where each shell looks for
# them. A cross build runs the program through its emulator, and writes no
# scripts when it has none.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "Cross-compiling without an emulator: the shell completions are not written")
  return()
endif()

set(plovrin_completions)
foreach(completion
        "bash;plovrin.bash;bash-completion/completions;plovrin"
        "zsh;_plovrin;zsh/vendor-completions;_plovrin"
        "fish;plovrin.fish;fish/vendor_completions.d;plovrin.fish")
  list(GET completion 0 shell)
  list(GET completion 1 file)
  list(GET completion 2 directory)
  list(GET completion 3 name)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/completions/${file}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/completions"
    COMMAND plovrin --completion ${shell} > "${output}"
    DEPENDS plovrin
    COMMENT "Writing the ${shell} completion of plovrin"
    VERBATIM)
  list(APPEND plovrin_completions "${output}")
  install(FILES "${output}" DESTINATION "${CMAKE_INSTALL_DATADIR}/${directory}" RENAME "${name}")
endforeach()
add_custom_target(completions ALL DEPENDS ${plovrin_completions})
