# Sanitizer builds, each in a build folder of its own (scripts/sanitizers.sh, scripts/fuzz.sh):
#   address  AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first error, on the
#            project's own sources only. JUCE's objects keep the flags of a normal build, so they come
#            from ccache instead of being compiled a second time.
#   thread   ThreadSanitizer on everything, JUCE included: the ordering that JUCE's locks and atomics
#            give is invisible in code built without it, and TSan would report races that are none.
#   fuzz     (clang) libFuzzer's coverage and AddressSanitizer on everything, so that the fuzzers see
#            into JUCE's audio file and XML readers; UndefinedBehaviorSanitizer on our own sources.
#            Only this build defines the fuzz targets.
set(VANTREL_SANITIZER "" CACHE STRING "Sanitizer build: address, thread, fuzz, or empty for none")
set_property(CACHE VANTREL_SANITIZER PROPERTY STRINGS "" address thread fuzz)

set(VANTREL_OWN_SANITIZER_FLAGS "")
set(undefined_behaviour_flags -fsanitize=undefined -fno-sanitize-recover=all)

if(VANTREL_SANITIZER STREQUAL "address")
    set(VANTREL_OWN_SANITIZER_FLAGS -fsanitize=address ${undefined_behaviour_flags} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(VANTREL_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread)
    add_link_options(-fsanitize=thread)
elseif(VANTREL_SANITIZER STREQUAL "fuzz")
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz build needs clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
    endif()
    add_compile_options(-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer)
    set(VANTREL_OWN_SANITIZER_FLAGS ${undefined_behaviour_flags})
    add_link_options(-fsanitize=address,undefined)
elseif(NOT VANTREL_SANITIZER STREQUAL "")
    message(FATAL_ERROR "Unknown VANTREL_SANITIZER: ${VANTREL_SANITIZER}")
endif()
