# The sheet-authoring tool: turns the baked skeletal unit templates into the
# sprite-sheet atlases the game draws units with (streaming/<unit>/). It runs
# after the baker and rebuilds only the atlases whose figure (or the tool)
# changed, so an unchanged build costs nothing.
add_executable(sheet_composer composer/main.cpp)
target_compile_options(sheet_composer PRIVATE ${TW_WARNINGS})
target_link_libraries(sheet_composer PRIVATE game)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/atlases.stamp
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $<TARGET_FILE:sheet_composer> ${TW_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/atlases.stamp
  DEPENDS sheet_composer ${CMAKE_BINARY_DIR}/baked.stamp
  COMMENT "Composing unit sprite sheets")
add_custom_target(atlases ALL DEPENDS ${CMAKE_BINARY_DIR}/atlases.stamp)
add_dependencies(atlases bake assets)
add_dependencies(trenchwork atlases)
