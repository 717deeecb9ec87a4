/*
 * Keeps a static pointer to the window that woke last, until its destruction.
 */
#include "game/ui/windows/CompanyLogoWindowCtrl.h"

CompanyLogoWindowCtrl* CompanyLogoWindowCtrl::instance = nullptr;

void CompanyLogoWindowCtrl::Awake() { instance = this; }

void CompanyLogoWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}
