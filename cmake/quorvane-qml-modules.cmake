# The views' QML modules. Each is a static library (its C++ view models, values and QML files) plus its static
# QML plugin. Files land at qrc:/Quorvane/<Name>/qml/<Type>.qml and, for qmllint, under
# ${CMAKE_BINARY_DIR}/qml/Quorvane/<Name>.
#
# quorvane_add_qml_module(<Name> URI Quorvane.<Name> [IMPORTS …] [DEPENDENCIES …] [LIBRARIES …])
#     declares the module; call it from the top level, before the subsystem folders are added, so that the
#     module's qmldir is written after every folder has listed its files. Every module depends on QtQuick: its C++
#     types derive from Qt Quick's items and speak its value types (colour, size, URL), which qmllint resolves only
#     through the dependency. IMPORTS are modules that importing this one imports too; DEPENDENCIES are further
#     modules whose types the C++ side uses.
# quorvane_add_qml_module(<Name> [SOURCES …] [QML_FILES …] [RESOURCES …] [LIBRARIES …])
#     from a subsystem folder: adds that folder's files (QML files as qml/<Type>.qml) and its include directory.
# quorvane_link_qml_modules(<target> <Name>…)
#     links the modules' plugins into an executable, which imports them.
function(quorvane_add_qml_module name)
    cmake_parse_arguments(ARG "" "URI" "IMPORTS;DEPENDENCIES;SOURCES;QML_FILES;RESOURCES;LIBRARIES" ${ARGN})
    set(target Quorvane${name})
    if(NOT TARGET ${target})
        if(NOT ARG_URI)
            message(FATAL_ERROR "quorvane_add_qml_module(${name}): the first call declares the module and needs URI")
        endif()
        qt_add_library(${target} STATIC)
        qt_add_qml_module(${target}
            URI ${ARG_URI}
            VERSION 1.0
            RESOURCE_PREFIX /
            OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Quorvane/${name}
            IMPORTS ${ARG_IMPORTS}
            DEPENDENCIES QtQuick ${ARG_DEPENDENCIES}
        )
        target_link_libraries(${target} PUBLIC Qt6::Quick Qt6::Qml)
        quorvane_build_setup(${target} PCH view)
    elseif(ARG_URI OR ARG_IMPORTS OR ARG_DEPENDENCIES)
        message(FATAL_ERROR "quorvane_add_qml_module(${name}): URI, IMPORTS and DEPENDENCIES belong to the declaring call")
    endif()
    if(ARG_SOURCES)
        target_sources(${target} PRIVATE ${ARG_SOURCES})
        # The generated type registration includes the view models' headers by file name.
        target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    if(ARG_QML_FILES OR ARG_RESOURCES)
        # Qt collects the compiled QML of every folder under one tooling target, made in the first folder that adds
        # files. Ninja only builds a custom command's output for a target of the command's own folder, so each
        # further folder gets a target of its own that asks for what it generated.
        set(before "")
        if(TARGET ${target}_tooling)
            get_target_property(before ${target}_tooling SOURCES)
        endif()
        qt_target_qml_sources(${target} QML_FILES ${ARG_QML_FILES} RESOURCES ${ARG_RESOURCES})
        if(TARGET ${target}_tooling)
            get_target_property(generated ${target}_tooling SOURCES)
            if(generated AND before)
                list(REMOVE_ITEM generated ${before})
            endif()
            if(generated)
                get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
                string(MAKE_C_IDENTIFIER "${folder}" folder)
                add_custom_target(${target}_${folder}_qml DEPENDS ${generated})
                add_dependencies(${target} ${target}_${folder}_qml)
            endif()
        endif()
    endif()
    if(ARG_LIBRARIES)
        target_link_libraries(${target} PUBLIC ${ARG_LIBRARIES})
    endif()
endfunction()

function(quorvane_link_qml_modules target)
    foreach(name IN LISTS ARGN)
        target_link_libraries(${target} PRIVATE Quorvane${name} Quorvane${name}plugin)
    endforeach()
endfunction()

# Debian's Qt5Compat package ships no type description for Qt5Compat.GraphicalEffects.private, and qmllint fails
# every file that imports the graphical effects for want of it. The linter (never the app, which loads modules from
# its resources and the system) finds an empty description first, in the build tree's module folder.
set(quorvane_effects_private "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}/Qt5Compat/GraphicalEffects/private")
if(EXISTS "${quorvane_effects_private}/qmldir" AND NOT EXISTS "${quorvane_effects_private}/plugins.qmltypes")
    set(quorvane_effects_stub "${CMAKE_BINARY_DIR}/qml/Qt5Compat/GraphicalEffects/private")
    file(WRITE "${quorvane_effects_stub}/qmldir"
        "module Qt5Compat.GraphicalEffects.private\ntypeinfo plugins.qmltypes\n")
    file(WRITE "${quorvane_effects_stub}/plugins.qmltypes" "import QtQuick.tooling 1.2\n\nModule {}\n")
endif()
