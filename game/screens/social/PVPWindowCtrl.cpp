/*
 * Stores pvp_button_clicked as soon as the options arrive, but refreshes the main menu only from
 * the close button.
 */
#include "game/screens/social/PVPWindowCtrl.h"

#include "game/screens/social/SocialServices.h"

void PVPWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    SocialServices::SetFlag("pvp_button_clicked", false);
}

void PVPWindowCtrl::OnClickCloseButton() {
    Close();
    SocialServices::RefreshMainMenu();
}
