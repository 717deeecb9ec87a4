# The configuration importer: builds the configuration asset from
# assets/config/config.json at build time, so the asset always matches the JSON
# (a damaged asset in the build folder is imported again).
file(GLOB_RECURSE importer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/importer/*.cpp)
add_executable(importer ${importer_sources})
target_compile_options(importer PRIVATE ${TW_WARNINGS})
target_link_libraries(importer PRIVATE game)

set(TW_CONFIG_JSON ${CMAKE_SOURCE_DIR}/assets/config/config.json)
set(TW_CONFIG_ASSET ${TW_ASSETS_DIR}/config/AppConfig.json)
tw_output_check(config_asset ${TW_CONFIG_ASSET})
add_custom_command(
  OUTPUT ${TW_CONFIG_ASSET}
  COMMAND importer ${TW_CONFIG_JSON} ${TW_CONFIG_ASSET}
  COMMAND ${TW_CONFIG_ASSET_RECORD}
  DEPENDS importer ${TW_CONFIG_JSON} ${TW_CONFIG_ASSET_DIRTY}
  COMMENT "Importing the configuration"
  VERBATIM)
add_custom_target(import_config ALL DEPENDS ${TW_CONFIG_ASSET})
add_dependencies(assets import_config)
