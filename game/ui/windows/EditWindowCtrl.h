#pragma once
// A window class with no behaviour of its own; nothing opens it and nothing
// sets its instance.
#include "game/ui/windows/ClosableWindowCtrl.h"

class EditWindowCtrl : public ClosableWindowCtrl {
public:
    static EditWindowCtrl* instance;
};
