# Layers are OBJECT libraries so that components registering themselves from static
# initialisers always reach the final binary. Object files only reach targets that link the
# layer directly, so every executable links each layer it uses through hw_link().
function(hw_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(pattern IN LISTS ARGN)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT srcs)  # a layer that has no code yet still links
    set(srcs "${CMAKE_BINARY_DIR}/empty_${name}.cpp")
    file(WRITE "${srcs}" "")
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
endfunction()

function(hw_link target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
