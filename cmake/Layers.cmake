# One static library per layer, linked only downward. A layer's headers are linked into
# an include tree of its own (build/layers/<target>), and a target sees only its own tree
# and those of the layers it links, so including a higher layer's header does not compile.
#
#   v7_layer(<target> SOURCES <files> HEADERS <files> [GENERATED <files>] [DEPENDS <targets>])
#
# Headers are given by their path under src/ and keep it in the tree ("console/keys.h").
# GENERATED headers already lie under the layer's tree (configure_file output).
function(v7_layer target)
  cmake_parse_arguments(L "" "" "SOURCES;HEADERS;GENERATED;DEPENDS" ${ARGN})
  set(tree ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${tree})
  foreach(header IN LISTS L_HEADERS)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${header})
    get_filename_component(dir ${tree}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${header} ${tree}/${rel} SYMBOLIC)
  endforeach()
  foreach(generated IN LISTS L_GENERATED)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${generated})
    configure_file(${generated}.in ${tree}/${rel} @ONLY)
  endforeach()
  add_library(${target} STATIC ${L_SOURCES})
  target_include_directories(${target} PUBLIC ${tree})
  target_link_libraries(${target} PUBLIC ${L_DEPENDS})
endfunction()

# The sources and headers of one folder under src/, less the names in EXCLUDE.
function(v7_folder_files folder sources_var headers_var)
  cmake_parse_arguments(F "" "" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  foreach(name IN LISTS F_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${folder}/${name}.cpp)
    list(REMOVE_ITEM headers ${PROJECT_SOURCE_DIR}/src/${folder}/${name}.h)
  endforeach()
  set(${sources_var} ${sources} PARENT_SCOPE)
  set(${headers_var} ${headers} PARENT_SCOPE)
endfunction()
