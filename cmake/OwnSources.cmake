# Compile options for the project's own sources only; JUCE's module sources keep their own flags:
# the warnings, and in a sanitizer build the instrumentation that covers just our code.
set(VANTREL_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)

# Most of an own source's compile time goes to parsing JUCE's headers, so the own sources are compiled
# in batches: a generated file includes several of them and parses the headers once. CMake's unity build
# would leave every one of them out, since each carries options of its own (above), hence batches made
# here. A source whose file-local names clash with those of another is marked
# SKIP_UNITY_BUILD_INCLUSION and compiled alone. The batches include the sources by relative paths, so
# that a clone in another folder still hits ccache's entries (cmake/Ccache.cmake).
set(VANTREL_BATCH_SIZE 16 CACHE STRING "Own sources compiled together in one batch; 1 compiles each alone")

# vantrel_own_sources(<target> <source>...): adds the project's own sources to the target, in batches.
function(vantrel_own_sources target)
    set(batch_folder ${CMAKE_CURRENT_BINARY_DIR}/${target}-batches)
    set(compiled "")
    set(batch "")
    set(batch_count 0)
    list(LENGTH ARGN remaining_count)
    foreach(source ${ARGN})
        math(EXPR remaining_count "${remaining_count} - 1")
        get_filename_component(source ${source} ABSOLUTE)
        get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
        if(alone OR VANTREL_BATCH_SIZE LESS_EQUAL 1)
            list(APPEND compiled ${source})
        else()
            list(APPEND batch ${source})
        endif()
        list(LENGTH batch batch_length)
        if(batch_length GREATER 0 AND (batch_length EQUAL VANTREL_BATCH_SIZE OR remaining_count EQUAL 0))
            if(batch_length EQUAL 1)
                list(APPEND compiled ${batch})
            else()
                math(EXPR batch_count "${batch_count} + 1")
                set(batch_file ${batch_folder}/batch-${batch_count}.cpp)
                set(includes "")
                foreach(member ${batch})
                    file(RELATIVE_PATH member_path ${batch_folder} ${member})
                    string(APPEND includes "#include \"${member_path}\"\n")
                endforeach()
                file(CONFIGURE OUTPUT ${batch_file} CONTENT "${includes}")
                list(APPEND compiled ${batch_file})
            endif()
            set(batch "")
        endif()
    endforeach()
    # Batches left from a larger set of sources or a smaller batch size are no longer compiled.
    file(GLOB earlier_batches ${batch_folder}/batch-*.cpp)
    list(REMOVE_ITEM earlier_batches ${compiled})
    if(earlier_batches)
        file(REMOVE ${earlier_batches})
    endif()
    target_sources(${target} PRIVATE ${compiled})
    set_source_files_properties(${compiled} PROPERTIES
        COMPILE_OPTIONS "${VANTREL_WARNING_FLAGS};${VANTREL_OWN_SANITIZER_FLAGS}")
endfunction()
