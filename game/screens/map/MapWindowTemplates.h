#pragma once
// The missions map's templates: the window and its mission marker.
void RegisterMapWindowTemplates();
