# The asset baker: every source under app/baker/ is one program; it runs at
# build time and writes into the build's assets folder. The stamp depends on the
# baker itself, on everything under assets/ except the configuration and
# streaming data, and on its own outputs, so art is re-baked when a source
# changes or a baked file was damaged.
file(GLOB_RECURSE baker_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/baker/*.cpp)
add_executable(baker ${baker_sources})
target_compile_options(baker PRIVATE ${TW_WARNINGS})
target_link_libraries(baker PRIVATE engine)

file(GLOB_RECURSE baker_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/* ${CMAKE_SOURCE_DIR}/assets/anim/* ${CMAKE_SOURCE_DIR}/assets/sound/*)
# The interface art draws one picture per name the configuration gives.
list(APPEND baker_inputs ${CMAKE_SOURCE_DIR}/assets/config/config.json)
# The baker writes these folders; when one of their files is damaged or gone, it bakes again.
tw_output_check(baked ${TW_ASSETS_DIR}/art ${TW_ASSETS_DIR}/anim ${TW_ASSETS_DIR}/sound)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/baked.stamp
  COMMAND baker ${CMAKE_SOURCE_DIR}/assets ${TW_ASSETS_DIR}
  COMMAND ${TW_BAKED_RECORD}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/baked.stamp
  DEPENDS baker ${baker_inputs} ${TW_BAKED_DIRTY}
  COMMENT "Baking art and sound"
  VERBATIM)
add_custom_target(bake ALL DEPENDS ${CMAKE_BINARY_DIR}/baked.stamp)
add_dependencies(assets bake)
