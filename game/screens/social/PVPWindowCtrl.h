#pragma once
// The player-versus-player teaser: opening it marks the button as seen.
#include "game/ui/windows/ClosableWindowCtrl.h"

class PVPWindowCtrl : public ClosableWindowCtrl {
public:
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickCloseButton();
};
