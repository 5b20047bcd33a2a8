# Every outside library comes from Debian's packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 CONFIG REQUIRED)

# RapidJSON is header-only; its config file gives only the include folder.
find_package(RapidJSON CONFIG REQUIRED)
add_library(rapidjson INTERFACE IMPORTED)
target_include_directories(rapidjson INTERFACE ${RAPIDJSON_INCLUDE_DIRS})

# GLM is header-only; Debian ships a CMake config.
find_package(glm CONFIG REQUIRED)

find_package(SDL2 CONFIG QUIET)
find_package(OpenGL QUIET COMPONENTS OpenGL EGL)
find_package(OpenAL QUIET)
find_package(CURL QUIET)
find_package(pugixml CONFIG QUIET)
# Debian's BulletConfig.cmake is broken; its pkg-config file is not.
pkg_check_modules(BULLET QUIET IMPORTED_TARGET bullet)

# Recast/Detour ship neither CMake nor pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RECAST_LIB Recast)
find_library(DETOUR_LIB Detour)
find_library(DETOUR_CROWD_LIB DetourCrowd)
find_library(DETOUR_TILECACHE_LIB DetourTileCache)
if(RECAST_INCLUDE_DIR AND RECAST_LIB AND DETOUR_LIB AND DETOUR_CROWD_LIB)
  add_library(recastnavigation INTERFACE IMPORTED)
  target_include_directories(recastnavigation INTERFACE ${RECAST_INCLUDE_DIR})
  target_link_libraries(recastnavigation INTERFACE
    ${DETOUR_CROWD_LIB} ${DETOUR_TILECACHE_LIB} ${DETOUR_LIB} ${RECAST_LIB})
endif()

# stb is header-only under /usr/include/stb.
# Debian builds the implementations into libstb, so no file defines STB_*_IMPLEMENTATION.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb)
find_library(STB_LIB stb)
if(STB_INCLUDE_DIR AND STB_LIB)
  add_library(stb INTERFACE IMPORTED)
  target_include_directories(stb INTERFACE ${STB_INCLUDE_DIR})
  target_link_libraries(stb INTERFACE ${STB_LIB})
endif()

if(CARGOHAUL_TESTS)
  find_package(GTest REQUIRED)
endif()
if(CARGOHAUL_BENCH)
  find_package(benchmark REQUIRED)
endif()
