# Build helpers shared by every component of Velmora.

set(VELMORA_WARNINGS -Wall -Wextra -Werror -Wno-error=deprecated-declarations)
# GCC 12 at -O3 reports `"literal" + std::string` as an overlapping memcpy inside libstdc++
# (GCC bug 105329, fixed in 13): still shown, no longer fatal, for that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VELMORA_WARNINGS -Wno-error=restrict)
endif()
set_property(GLOBAL PROPERTY VELMORA_QML_PLUGINS "")

# Adds every folder below ROOT (but ROOT itself) that holds a CMakeLists.txt.
function(velmora_add_component_dirs root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file ${lists})
    get_filename_component(dir ${list_file} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

function(velmora_apply_warnings target)
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
endfunction()

# velmora_library(NAME SOURCES ... LINKS ...): a static library of application code.
# Headers are included from the app/ root: #include "core/bloc/bloc.h".
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LINKS})
  velmora_apply_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
endfunction()

# velmora_qml_module(NAME URI Velmora.Home SOURCES ... QML_FILES ... RESOURCES ... LINKS ...
# [DEPENDENCIES Velmora.Settings ...]): a feature folder as one static QML module; its C++ types
# register through QML_ELEMENT. Every module gets the state machines (velmora_bloc, with QCoro)
# and Qt Quick; LINKS adds the rest. DEPENDENCIES names the modules whose types its C++
# properties use, so qmllint can resolve them.
# The module's qmldir and type information go to build/qml/<URI as path>, where qmllint (the
# all_qmllint target) finds every module a QML file imports.
function(velmora_qml_module name)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;LINKS;DEPENDENCIES" ${ARGN})
  qt_add_library(${name} STATIC)
  qt_add_qml_module(${name}
    URI ${ARG_URI}
    VERSION 1.0
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES}
    RESOURCE_PREFIX /qt/qml
    # Our C++ types derive from and use Qt Quick's (QQuickItem, color, rect).
    DEPENDENCIES QtQuick ${ARG_DEPENDENCIES}
  )
  # The generated type registrations include the registered headers by their bare names.
  set(header_dirs "")
  foreach(source ${ARG_SOURCES})
    if(source MATCHES "\\.h$")
      get_filename_component(dir ${source} DIRECTORY BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND header_dirs ${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  target_include_directories(${name} PRIVATE ${header_dirs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Qml Qt6::Quick velmora_bloc ${ARG_LINKS})
  velmora_apply_warnings(${name})
  string(REPLACE "." "_" plugin_class ${ARG_URI})
  set_property(GLOBAL APPEND PROPERTY VELMORA_QML_PLUGINS "${name}plugin|${plugin_class}Plugin")
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
endfunction()

# velmora_test(NAME SOURCES ... LINKS ... [LABELS ...] [TIMEOUT s]): one GoogleTest program under CTest.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_test_support ${ARG_LINKS})
  velmora_apply_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                                           BUILD_RPATH "$ORIGIN")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # One variable only: a list does not survive the discovery script. The test main sets the
  # source and build folders itself.
  set(properties TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

