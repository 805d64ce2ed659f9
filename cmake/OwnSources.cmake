# Compile options for the project's own sources only; JUCE's module sources keep their own flags:
# the warnings, and in a sanitizer build the instrumentation that covers just our code.
set(VANTREL_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)

function(vantrel_own_sources)
    set_source_files_properties(${ARGN} PROPERTIES
        COMPILE_OPTIONS "${VANTREL_WARNING_FLAGS};${VANTREL_OWN_SANITIZER_FLAGS}")
endfunction()
