# The libraries we call. ./check and ./run install them; cmake/packages.txt is the list.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(StandInLibraries REQUIRED IMPORTED_TARGET
    fontconfig freetype2 harfbuzz harfbuzz-icu icu-uc icu-i18n libpng hunspell pugixml)
find_library(HYPHEN_LIBRARY hyphen REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)

find_path(SKIA_ROOT lib/libskia.a HINTS $ENV{QMKTXT_DEPS}/skia ${PROJECT_SOURCE_DIR}/build/deps/skia NO_DEFAULT_PATH)
if(NOT SKIA_ROOT)
    message(FATAL_ERROR "Skia is not built yet: run ./check once")
endif()

# The engine draws on canvases that the host made, so a process must hold one Skia: the host's.
add_library(Skia::Headers INTERFACE IMPORTED)
foreach(folder core config pathops effects)
    target_include_directories(Skia::Headers INTERFACE ${SKIA_ROOT}/include/${folder})
endforeach()
target_compile_definitions(Skia::Headers INTERFACE SK_SUPPORT_GPU=0 SK_RELEASE)

add_library(Skia::Library STATIC IMPORTED)
set_target_properties(Skia::Library PROPERTIES IMPORTED_LOCATION ${SKIA_ROOT}/lib/libskia.a)
