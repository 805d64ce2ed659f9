# The VST3 bundle is built from a copy of JUCE's installed VST3 client with small patches, applied in
# this order, each to the copy the ones before it patched, and each exactly (at its own lines, without
# fuzz) or the configure stops:
# - juce-vst3-state-trailer.patch: when a host restores a state block, the client trusts the size that
#   the block's "JUCEPrivateData" trailer gives for its private data, and reads that data with a reader
#   that follows any count it finds. A damaged project could thus make the client read far outside the
#   block, loop for minutes or overflow the stack, killing the host. The patch has the client refuse a
#   block whose trailer does not fit it, as the plug-in refuses any damaged state, and take the bypass
#   flag from the private data with the bounded reader of source/processor/formats/JuceStateTrailer.h.
# - juce-linux-message-thread.patch: on Linux, until a host's run loop takes over (when the editor
#   opens), the plug-in's messages run on a thread of the client's own, which looks for a message every
#   millisecond, waking the process all the time for a plug-in whose editor stays closed (the README's
#   Speed gives the figures). The patch has it sleep in JUCE's event loop until a message or an X event
#   arrives, and has the wrapper stop it before handing the event loop to the host (the waiting thread
#   holds its lock). Stopping wakes it through a close-on-exec pipe registered with the event loop: JUCE
#   refuses messages once its dispatch loop was stopped, and a program the host starts inherits no end.
# - juce-vst3-shared-run-loop.patch: on Linux the client attaches its messages and X events to the run
#   loop of the host's open views, counting each view's loop. A host may give every view the same loop
#   (JUCE's own hosting does), and closing one view erases every entry of that loop: the client leaves
#   the host's loop while other editors are open, its own message thread long stopped, and those
#   editors freeze for good. The patch erases the closing view's entry alone.
# Everything else in the client stays as JUCE ships it.
find_program(VANTREL_PATCH_PROGRAM patch REQUIRED)

set(juce_vst3_client_target juce_audio_plugin_client_VST3)
get_target_property(juce_vst3_client_sources ${juce_vst3_client_target} INTERFACE_SOURCES)
set(juce_vst3_client_entry ${juce_vst3_client_sources})
list(FILTER juce_vst3_client_entry INCLUDE REGEX "/juce_audio_plugin_client_VST3\\.cpp$")
list(LENGTH juce_vst3_client_entry entry_count)
if(NOT entry_count EQUAL 1)
    message(FATAL_ERROR "JUCE's VST3 client source not found in ${juce_vst3_client_target}")
endif()
get_filename_component(juce_client_folder ${juce_vst3_client_entry} DIRECTORY)

# The entry source includes VST3/juce_VST3_Wrapper.cpp, copied with it. The wrapper's own includes
# (../utility/*.h) must stay the installed files, which the module's header includes too: they are
# found through the installed VST3 folder. The one exception is the message thread's header, which
# the wrapper alone includes: it is copied beside the wrapper, where the include finds it first. The
# copies are patched in a staging folder and replace the built copies only when they differ, so that a
# new configure does not rebuild the client.
set(patched_client ${CMAKE_BINARY_DIR}/juce-patched/juce_audio_plugin_client)
set(staging ${CMAKE_BINARY_DIR}/juce-patched/staging)
file(REMOVE_RECURSE ${staging})
file(COPY ${juce_vst3_client_entry} ${juce_client_folder}/VST3 DESTINATION ${staging})
set(message_thread utility/juce_LinuxMessageThread.h)
file(COPY ${juce_client_folder}/${message_thread} DESTINATION ${staging}/utility)

# JUCE's sources have CRLF line ends; the patches have LF ones.
set(wrapper VST3/juce_VST3_Wrapper.cpp)
foreach(patched_source ${wrapper} ${message_thread})
    file(READ ${staging}/${patched_source} source_text)
    string(REPLACE "\r\n" "\n" source_text "${source_text}")
    file(WRITE ${staging}/${patched_source} "${source_text}")
endforeach()

set(juce_client_patches ${CMAKE_CURRENT_LIST_DIR}/juce-vst3-state-trailer.patch
                        ${CMAKE_CURRENT_LIST_DIR}/juce-linux-message-thread.patch
                        ${CMAKE_CURRENT_LIST_DIR}/juce-vst3-shared-run-loop.patch)
# patch applies a hunk at an offset without failing, and says so only in a "Hunk #" line: an exact
# patch prints none. Its messages are read in English.
foreach(patch_file ${juce_client_patches})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                            ${VANTREL_PATCH_PROGRAM} -p1 --forward --batch --fuzz=0 -d ${staging} -i ${patch_file}
                    RESULT_VARIABLE patch_result OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
    if(NOT patch_result EQUAL 0 OR patch_output MATCHES "Hunk #")
        message(FATAL_ERROR "Could not patch JUCE's VST3 client (${juce_client_folder}) with ${patch_file}:\n${patch_output}")
    endif()
endforeach()

file(GLOB_RECURSE staged_files RELATIVE ${staging} ${staging}/*)
foreach(staged ${staged_files})
    get_filename_component(folder ${patched_client}/${staged} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${staging}/${staged} ${patched_client}/${staged} ONLY_IF_DIFFERENT)
endforeach()
file(REMOVE_RECURSE ${staging})

# The paths are compared as strings, never as patterns: a JUCE path with pattern characters in it must
# not leave the installed entry in place. The bundle must compile the patched copy and not the original.
set(patched_entry ${patched_client}/juce_audio_plugin_client_VST3.cpp)
list(FIND juce_vst3_client_sources "${juce_vst3_client_entry}" entry_index)
list(REMOVE_AT juce_vst3_client_sources ${entry_index})
list(INSERT juce_vst3_client_sources ${entry_index} "${patched_entry}")
set_property(TARGET ${juce_vst3_client_target} PROPERTY INTERFACE_SOURCES ${juce_vst3_client_sources})
get_target_property(compiled_sources ${juce_vst3_client_target} INTERFACE_SOURCES)
if(NOT "${patched_entry}" IN_LIST compiled_sources OR "${juce_vst3_client_entry}" IN_LIST compiled_sources)
    message(FATAL_ERROR "${juce_vst3_client_target} does not compile the patched client ${patched_entry}")
endif()
target_include_directories(${juce_vst3_client_target} INTERFACE ${juce_client_folder}/VST3)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${juce_client_patches} ${juce_client_folder}/${wrapper} ${juce_client_folder}/${message_thread})
