# How every Quorvane target is compiled and linked: precompiled headers, unity batches, the linker and the debug
# information of sanitizer builds. A cold sanitizer build spends most of its time parsing the same Qt, QCoro,
# nlohmann JSON and GoogleTest headers and emitting the same inline templates in every file; this module keeps
# that cost shared.
#
# A target opts in with one line after it is declared:
#
#     quorvane_build_setup(<target> PCH <library|test>)
#
# which gives it the named set's precompiled header (compiled once, in the set's own target) and unity batches.
include_guard(GLOBAL)
include(CheckLinkerFlag)

option(QUORVANE_UNITY_BUILD "Compile each target's sources in unity batches" ON)
option(QUORVANE_PRECOMPILED_HEADERS "Compile the heavy library headers once per header set" ON)
set(QUORVANE_UNITY_BATCH_SIZE 12 CACHE STRING "Sources per unity batch")

# The header sets. Each is compiled with the flags every target shares; a header here must be stable (a change recompiles
# everything) and used widely. QtTest is left out on purpose: its headers branch on QT_TESTCASE_BUILDDIR, which
# differs between test targets and would make the shared header unusable.
set(QUORVANE_PCH_LIBRARY_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <concepts> <coroutine> <cstdint> <exception> <functional>
    <limits> <map> <memory> <mutex> <optional> <set> <stdexcept> <string> <string_view> <utility> <variant>
    <vector>
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLoggingCategory>
    <QObject> <QPointer> <QSet> <QString> <QStringList> <QStringView> <QTimer> <QUrl> <QUuid>
    <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>
    <qcoro/qcorotask.h> <qcoro/qcoronetworkreply.h> <qcoro/qcorosignal.h>
    <nlohmann/json.hpp>
)
set(QUORVANE_PCH_TEST_HEADERS ${QUORVANE_PCH_LIBRARY_HEADERS} <gtest/gtest.h>)
# The views' C++ (view models, painted items, the render harness) parses Qt Quick's headers besides the library set.
set(QUORVANE_PCH_VIEW_HEADERS ${QUORVANE_PCH_LIBRARY_HEADERS} <QColor> <QQmlEngine> <QQuickItem> <QQuickPaintedItem>)
set(QUORVANE_PCH_VIEWTEST_HEADERS ${QUORVANE_PCH_VIEW_HEADERS} <gtest/gtest.h>)

# The libraries each set's headers come from; every user of a set links them too.
set(QUORVANE_PCH_LIBRARY_LIBRARIES Qt6::Core Qt6::Network QCoro6::Core QCoro6::Network nlohmann_json::nlohmann_json)
set(QUORVANE_PCH_TEST_LIBRARIES ${QUORVANE_PCH_LIBRARY_LIBRARIES} GTest::gtest)
set(QUORVANE_PCH_VIEW_LIBRARIES ${QUORVANE_PCH_LIBRARY_LIBRARIES} Qt6::Gui Qt6::Qml Qt6::Quick)
set(QUORVANE_PCH_VIEWTEST_LIBRARIES ${QUORVANE_PCH_VIEW_LIBRARIES} GTest::gtest)

# Each set's header is compiled once, in a target of its own with the same flags as its users, who reuse it. The
# target is made where the set is first used, so that the set's libraries have been found there.
function(quorvane_pch_set_target set out_target)
    string(TOUPPER "${set}" upper)
    if(NOT DEFINED QUORVANE_PCH_${upper}_HEADERS)
        message(FATAL_ERROR "No precompiled header set named '${set}'")
    endif()
    set(target QuorvanePch-${set})
    if(NOT TARGET ${target})
        add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch-anchor.cpp)
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
        target_link_libraries(${target} PRIVATE ${QUORVANE_PCH_${upper}_LIBRARIES})
        target_precompile_headers(${target} PRIVATE ${QUORVANE_PCH_${upper}_HEADERS})
    endif()
    set(${out_target} ${target} PARENT_SCOPE)
endfunction()

# quorvane_build_setup(<target> [PCH <set>])
function(quorvane_build_setup target)
    cmake_parse_arguments(ARG "" "PCH" "" ${ARGN})
    if(QUORVANE_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUORVANE_UNITY_BATCH_SIZE})
        # GCC takes every source included by a batch for a header, and so warns about each file-local type that a
        # template or coroutine frame uses, which is sound in a source file.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
    if(QUORVANE_PRECOMPILED_HEADERS AND ARG_PCH)
        quorvane_pch_set_target(${ARG_PCH} pch_target)
        # The set's libraries bring the definitions the header was compiled with (QT_NETWORK_LIB and the like);
        # without them the compiler would refuse the header.
        string(TOUPPER "${ARG_PCH}" upper)
        target_link_libraries(${target} PRIVATE ${QUORVANE_PCH_${upper}_LIBRARIES})
        target_precompile_headers(${target} REUSE_FROM ${pch_target})
    endif()
endfunction()

# Sanitizer builds are for running the tests: line tables are enough for the sanitizers' stack traces and cost a
# fraction of full debug information to write and link. They are kept compressed, in the objects and in the thirty
# executables that each hold the whole app, so that a build fits on a small disk.
if(QUORVANE_SANITIZE)
    add_compile_options(-g1 -gz)
    add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# __FILE__ (in GoogleTest's and Qt's messages) names a source by its path in the checkout rather than on the disk,
# so that ccache can serve the results of one checkout to another.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# A header set that stops matching its users' flags would silently fall back to parsing the headers again.
if(QUORVANE_PRECOMPILED_HEADERS)
    add_compile_options(-Winvalid-pch)
endif()

# lld links the sanitizer test executables several times faster than the default linker. Another linker the
# compiler accepts (mold) can be chosen with -DQUORVANE_LINKER=<name>; an empty value keeps the compiler's default.
if(NOT DEFINED QUORVANE_LINKER)
    check_linker_flag(CXX -fuse-ld=lld QUORVANE_HAS_LLD)
    if(QUORVANE_HAS_LLD)
        set(quorvane_default_linker lld)
    else()
        set(quorvane_default_linker "")
    endif()
    set(QUORVANE_LINKER "${quorvane_default_linker}" CACHE STRING "The linker passed to -fuse-ld")
endif()
if(QUORVANE_LINKER)
    add_link_options(-fuse-ld=${QUORVANE_LINKER})
endif()
