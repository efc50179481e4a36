# Compiler settings shared by every target of the project.
add_library(plovrin_settings INTERFACE)
target_compile_options(plovrin_settings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(PLOVRIN_WERROR)
  target_compile_options(plovrin_settings INTERFACE -Werror)
endif()
if(PLOVRIN_SANITIZE)
  target_compile_options(plovrin_settings INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(plovrin_settings INTERFACE -fsanitize=address,undefined)
endif()
