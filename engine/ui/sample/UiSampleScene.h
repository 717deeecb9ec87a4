#pragma once
// "UiSampleScene": a finished-looking interface screen built only from the
// toolkit (title, three buttons, a scroll list, a progress bar), used to check
// the look in a headless screenshot.
namespace engine {

void RegisterUiSampleScene();

}  // namespace engine
