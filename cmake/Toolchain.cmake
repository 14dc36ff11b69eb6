# How all of our own code is compiled and linked.

set(QMKTXT_SANITIZE "" CACHE STRING "The sanitizers to build with, as -fsanitize takes them")
option(QMKTXT_FUZZ "Build the fuzz targets for libFuzzer instead of their replay programs, tests and examples" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

option(QMKTXT_WARNINGS_FAIL "Fail the build on a warning" ON)

# Designated initialisers leave out the fields that keep their defaults, which is their point.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -fPIC -fno-semantic-interposition)
if(QMKTXT_WARNINGS_FAIL)
    add_compile_options(-Werror)
endif()
# Clang blames the callers of std::stable_sort for the deprecated buffer that libstdc++ 12 itself takes there.
if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
    add_compile_options(-Wno-deprecated-declarations)
endif()

if(QMKTXT_SANITIZE)
    add_compile_options(-fsanitize=${QMKTXT_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${QMKTXT_SANITIZE})
endif()

find_program(MOLD mold)
if(MOLD)
    # Without separate segments, mold 1.10 now and then starts the range to protect on a page that is not mapped.
    add_link_options(-fuse-ld=mold LINKER:-z,separate-loadable-segments)
endif()

# With these settings ccache accepts precompiled headers, and checkouts in different folders share their objects.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

set(QMKTXT_STANDARD_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstdint> <functional> <map> <memory> <mutex> <optional> <set>
    <shared_mutex> <span> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>)

# Every .cpp below a folder belongs to its target, so a new file needs no entry anywhere.
function(qmktxt_find_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()
