# The sheet-authoring tool reports a failure as one: a missing assets folder,
# a figure name that does not exist and a figure that cannot be composed each
# end with exit code 1 and a message naming the problem, from the build's
# tool and from the game's scene route alike.
set(tmp ${WORKDIR}/test_tmp/sheet_tool_failures)
file(REMOVE_RECURSE ${tmp})
file(MAKE_DIRECTORY ${tmp}/assets/anim/units)
file(WRITE ${tmp}/assets/anim/units/broken.json "{\"bones\": ")

# expect(NAME EXIT MENTIONS COMMAND...)
function(expect name exit mentions)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${tmp} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  if(NOT rc STREQUAL "${exit}")
    message(SEND_ERROR "${name}: exit ${rc}, expected ${exit}\n${out}${err}")
  endif()
  string(FIND "${err}" "${mentions}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${name}: the error output does not mention '${mentions}':\n${err}")
  endif()
endfunction()

expect(no_assets 1 "no skeletal figures in" ${COMPOSER} ${tmp}/no_such_folder)
expect(unknown_figure 1 "there is no figure \"no_such_figure\"" ${COMPOSER} ${BIN}/assets no_such_figure)
expect(broken_figure 1 "Sprite sheets: 0 written, 1 failed" ${COMPOSER} ${tmp}/assets --force)
expect(scene_broken_figure 1 "Sprite sheets: 0 written, 1 failed"
       ${CMAKE_COMMAND} -E env TRENCHWORK_ASSETS=${tmp}/assets
       ${EXE} --headless --settings :memory: --frames 600 --scene SpriteSheetAuthoringScene)
expect(scene_no_figures 1 "no skeletal figures in"
       ${CMAKE_COMMAND} -E env TRENCHWORK_ASSETS=${tmp}/no_such_folder
       ${EXE} --headless --settings :memory: --frames 600 --scene SpriteSheetAuthoringScene)
