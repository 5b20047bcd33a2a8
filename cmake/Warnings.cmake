# Project-wide compile options, applied through the cargohaul_options interface target.
add_library(cargohaul_options INTERFACE)
target_compile_options(cargohaul_options INTERFACE -Wall -Wextra)
if(CARGOHAUL_WERROR)
  target_compile_options(cargohaul_options INTERFACE -Werror)
endif()
if(CARGOHAUL_SANITIZE)
  target_compile_options(cargohaul_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(cargohaul_options INTERFACE -fsanitize=address,undefined)
endif()
if(CARGOHAUL_FUZZ)
  # Instrument everything the fuzz targets link, so coverage guides them through our code.
  target_compile_options(cargohaul_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fsanitize-ignorelist=${CMAKE_SOURCE_DIR}/cmake/fuzz_sanitizer_ignore.txt)
  target_link_options(cargohaul_options INTERFACE -fsanitize=address,undefined)
endif()
