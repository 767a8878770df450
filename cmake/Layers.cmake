# One static library per layer, linked only downward. Every target includes from the one
# root src/ ("console/keys.h"), so the compiler cannot tell a back edge from a good one:
# the layer_includes test does (cmake/check_layers.py), from the layer graph written at
# configure time to ${V7_LAYER_GRAPH}: each target built from src/, its files, and the
# targets it links.
#
#   v7_layer(<target> SOURCES <files> HEADERS <files> [GENERATED <files>] [DEPENDS <targets>])
#
# Headers are given by their path under src/. GENERATED names a header under src/ made
# from <header>.in (configure_file), written to the same path under ${V7_GENERATED_DIR}.
set(V7_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(V7_LAYER_GRAPH ${CMAKE_BINARY_DIR}/layer_graph.txt)

function(v7_layer target)
  cmake_parse_arguments(L "" "" "SOURCES;HEADERS;GENERATED;DEPENDS" ${ARGN})
  set(generated_headers)
  foreach(generated IN LISTS L_GENERATED)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${generated})
    configure_file(${generated}.in ${V7_GENERATED_DIR}/${rel} @ONLY)
    list(APPEND generated_headers ${V7_GENERATED_DIR}/${rel})
  endforeach()
  # The headers are listed with the sources only so that the layer graph holds them.
  add_library(${target} STATIC ${L_SOURCES} ${L_HEADERS} ${generated_headers})
  set_property(GLOBAL APPEND PROPERTY V7_LAYER_FILES ${L_SOURCES} ${L_HEADERS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${V7_GENERATED_DIR})
  target_link_libraries(${target} PUBLIC ${L_DEPENDS})
endfunction()

# A layer built from one folder under src/: its sources and headers, so that a file
# added to the folder joins the folder's layer on the next build.
#
#   v7_folder_layer(<target> <folder> [GENERATED <files>] [DEPENDS <targets>])
function(v7_folder_layer target folder)
  cmake_parse_arguments(F "" "" "GENERATED;DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  v7_layer(${target} SOURCES ${sources} HEADERS ${headers} GENERATED ${F_GENERATED} DEPENDS ${F_DEPENDS})
endfunction()

# Writes the layer graph once the top CMakeLists.txt has declared every target: each
# library or executable of the top directory with files under src/ (the editor's main()
# included), with its files as absolute paths and the targets of the graph it links.
function(v7_write_layer_graph)
  get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  set(members)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(files ${target} SOURCES)
    set(${target}_files)
    foreach(f IN LISTS files)
      get_filename_component(f ${f} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
      string(FIND ${f} ${PROJECT_SOURCE_DIR}/src/ in_src)
      string(FIND ${f} ${V7_GENERATED_DIR}/ in_generated)
      if(in_src EQUAL 0 OR in_generated EQUAL 0)
        list(APPEND ${target}_files ${f})
      endif()
    endforeach()
    if(${target}_files)
      list(APPEND members ${target})
    endif()
  endforeach()
  set(text "root ${PROJECT_SOURCE_DIR}/src\nroot ${V7_GENERATED_DIR}\n")
  foreach(target IN LISTS members)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(uses)
    foreach(link IN LISTS links)
      if(link IN_LIST members)
        list(APPEND uses ${link})
      endif()
    endforeach()
    list(JOIN uses " " uses)
    string(APPEND text "layer ${target}\nuses ${uses}\n")
    foreach(f IN LISTS ${target}_files)
      string(APPEND text "file ${f}\n")
    endforeach()
  endforeach()
  file(WRITE ${V7_LAYER_GRAPH} ${text})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL v7_write_layer_graph)
