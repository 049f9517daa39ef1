# moc follows every #include it can resolve. Handed the compiler's own include directories, as AUTOMOC does, it
# preprocesses the whole standard library (and nlohmann JSON behind /usr/include) again for every header it reads:
# about four seconds a header, where the project's and Qt's directories alone give the same output in under one.
# Every target that runs AUTOMOC gets a moc that leaves those directories out.
#
# Call quorvane_use_lean_moc() once, at the end of the top-level list, after every target exists.
include_guard(GLOBAL)

function(quorvane_lean_moc_executable out_path)
    get_target_property(moc Qt6::moc IMPORTED_LOCATION)
    if(NOT moc)
        get_target_property(moc Qt6::moc LOCATION)
    endif()
    set(patterns "")
    foreach(directory IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        string(APPEND patterns " | '-I${directory}'")
    endforeach()
    string(SUBSTRING "${patterns}" 3 -1 patterns)
    set(wrapper ${CMAKE_BINARY_DIR}/quorvane-lean-moc)
    # Rewritten only when its text changes, so that an unchanged wrapper does not run every moc again.
    file(CONFIGURE OUTPUT ${wrapper} @ONLY CONTENT [=[#!/bin/sh
# Made by cmake/QuorvaneMoc.cmake: runs moc without the compiler's own include directories.
for argument do
    shift
    case "$argument" in
        @patterns@) continue ;;
    esac
    set -- "$@" "$argument"
done
exec '@moc@' "$@"
]=])
    file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
         WORLD_EXECUTE)
    set(${out_path} ${wrapper} PARENT_SCOPE)
endfunction()

function(quorvane_automoc_targets directory out_targets)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    set(found "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
            get_target_property(automoc ${target} AUTOMOC)
            if(automoc)
                list(APPEND found ${target})
            endif()
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        quorvane_automoc_targets(${subdirectory} below)
        list(APPEND found ${below})
    endforeach()
    set(${out_targets} ${found} PARENT_SCOPE)
endfunction()

function(quorvane_use_lean_moc)
    quorvane_lean_moc_executable(moc)
    quorvane_automoc_targets(${PROJECT_SOURCE_DIR} targets)
    set_target_properties(${targets} PROPERTIES AUTOMOC_EXECUTABLE ${moc})
endfunction()
