# Compiler settings shared by every target of the project.
add_library(plovrin_settings INTERFACE)
target_compile_options(plovrin_settings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(PLOVRIN_WERROR)
  target_compile_options(plovrin_settings INTERFACE -Werror)
endif()
if(PLOVRIN_SANITIZE STREQUAL "thread")
  # Threads run one account each; this build checks that they share nothing writable.
  target_compile_options(plovrin_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(plovrin_settings INTERFACE -fsanitize=thread)
elseif(PLOVRIN_SANITIZE)
  target_compile_options(plovrin_settings INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(plovrin_settings INTERFACE -fsanitize=address,undefined)
endif()
if(PLOVRIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PLOVRIN_FUZZ needs clang: configure with CXX=clang++")
  endif()
  # The library is instrumented for coverage and checked; the fuzz targets
  # add libFuzzer's main.
  target_compile_options(plovrin_settings INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(plovrin_settings INTERFACE -fsanitize=address,undefined)
endif()
