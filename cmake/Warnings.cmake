# Warnings for the project's own sources only; JUCE's module sources keep their own flags.
set(VANTREL_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)

function(vantrel_own_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${VANTREL_WARNING_FLAGS}")
endfunction()
