# Every outside library is a Debian package (scripts/install-deps), found here once.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

# Recast/Detour ship no pkg-config or CMake files in Debian 12.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_library(DETOUR_TILECACHE_LIB DetourTileCache REQUIRED)
add_library(deps_recast INTERFACE)
target_include_directories(deps_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(deps_recast INTERFACE ${DETOUR_TILECACHE_LIB} ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# Dear ImGui: the Debian package ships a static library without backends. It is built against the
# system stb (TrueType and rectangle packing), so it is an imported library that depends on libstb:
# the linker then places libstb after it (with --as-needed an earlier libstb that nothing before it
# used is dropped).
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(IMGUI_LIB imgui REQUIRED)
add_library(deps_imgui_archive STATIC IMPORTED)
set_target_properties(deps_imgui_archive PROPERTIES IMPORTED_LOCATION ${IMGUI_LIB}
  INTERFACE_LINK_LIBRARIES PkgConfig::STB)
add_library(deps_imgui INTERFACE)
target_include_directories(deps_imgui SYSTEM INTERFACE ${IMGUI_INCLUDE_DIR})
target_link_libraries(deps_imgui INTERFACE deps_imgui_archive)

if(HEROCITY_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HEROCITY_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
