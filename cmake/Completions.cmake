# The completion scripts are written into completions/ of the build by
# `plovrin --completion SHELL`. Until that step exists they are installed
# only when present, so that no empty directory is installed either.
function(plovrin_install_completion file destination name)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/completions/${file}")
  install(CODE "
    if(EXISTS \"${source}\")
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${destination}\" TYPE FILE
           RENAME \"${name}\" FILES \"${source}\")
    endif()")
endfunction()

plovrin_install_completion(plovrin.bash "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" plovrin)
plovrin_install_completion(_plovrin "${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions" _plovrin)
plovrin_install_completion(plovrin.fish "${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d" plovrin.fish)
