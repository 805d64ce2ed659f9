# What the Windows cross build (cmake/mingw-w64-x86_64.cmake) adds to the targets. Debian's JUCE
# links libpng, libjpeg and zlib itself only on Linux; here they are the static builds of
# scripts/build-windows-deps.sh and mingw's zlib, so the DLL needs nothing beyond Windows' own DLLs.
find_library(VANTREL_PNG_LIBRARY NAMES libpng16.a png16 REQUIRED)
find_library(VANTREL_JPEG_LIBRARY NAMES libjpeg.a jpeg REQUIRED)
find_library(VANTREL_ZLIB_LIBRARY NAMES libz.a z REQUIRED)
find_path(VANTREL_IMAGE_INCLUDE_DIR jpeglib.h REQUIRED)

foreach(target Vantrel52 VantrelHost)
    target_include_directories(${target} PRIVATE ${VANTREL_IMAGE_INCLUDE_DIR})
    target_link_libraries(${target} PRIVATE ${VANTREL_PNG_LIBRARY} ${VANTREL_JPEG_LIBRARY} ${VANTREL_ZLIB_LIBRARY})
endforeach()

# libFLAC's and expat's headers declare their functions as DLL imports unless told that they are
# linked statically.
target_compile_definitions(Vantrel52 PUBLIC FLAC__NO_DLL XML_STATIC)

# vantrel-host starts at wmain, which receives its arguments as wide strings.
target_link_options(VantrelHost PRIVATE -municode)
# The soak reads its working set size through psapi.
target_link_libraries(VantrelHost PRIVATE psapi)
