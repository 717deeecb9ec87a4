/*
 * Defines the class's static instance pointer, which starts as null.
 */
#include "game/ui/windows/EditWindowCtrl.h"

EditWindowCtrl* EditWindowCtrl::instance = nullptr;
