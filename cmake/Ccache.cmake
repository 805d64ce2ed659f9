# Use ccache when it is installed. JUCE's core module expands __DATE__ and __TIME__,
# so without time_macros sloppiness every rebuild would miss the cache. The base folder makes
# builds of several checkouts share their cache entries; so does leaving the build folder out of the
# hash of a build with debug information (the sanitizer and fuzz builds), which a fresh clone in
# another folder would otherwise miss.
# ccache takes the base folder as a prefix of the paths it rewrites, so it is given without "..".
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    get_filename_component(ccache_base_folder "${CMAKE_SOURCE_DIR}" DIRECTORY)
    set(ccache_launcher "${CMAKE_COMMAND}" -E env
        "CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime"
        "CCACHE_BASEDIR=${ccache_base_folder}"
        "CCACHE_NOHASHDIR=1"
        "${CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
endif()
