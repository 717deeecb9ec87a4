#pragma once
// The studio's logo screen; no behaviour beyond a window's.
#include "game/ui/windows/ClosableWindowCtrl.h"

class CompanyLogoWindowCtrl : public ClosableWindowCtrl {
public:
    static CompanyLogoWindowCtrl* instance;

    void Awake() override;
    void OnDestroy() override;
};
