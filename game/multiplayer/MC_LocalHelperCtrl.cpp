/*
 * Keeps one transport component, host or client, on a scene object of its own and passes outgoing
 * texts and the pump on to it. Callers never hold the component: each call fetches it again
 * through its Ref and does nothing when it is gone or being destroyed.
 */
#include "game/multiplayer/MC_LocalHelperCtrl.h"

#include "engine/core/GameObject.h"
#include "game/multiplayer/LocalTransport.h"

void MC_LocalHelperCtrl::CreateQuickGame(bool server) {
    isServer = server;
    // The new role is already set here, but the teardown checks both refs and not the role, so a
    // switch from host to client still removes the old host.
    DestroyQuickGame();
    if (isServer)
        _serverObject = engine::Ref<LocalServerObjectCtrl>(
            engine::GameObject::Create("_ServerController")->AddComponent<LocalServerObjectCtrl>());
    else
        _clientObject = engine::Ref<LocalClientObjectCtrl>(
            engine::GameObject::Create("_ClientController")->AddComponent<LocalClientObjectCtrl>());
}

void MC_LocalHelperCtrl::DestroyQuickGame() {
    if (LocalServerObjectCtrl* s = _serverObject.Get()) engine::Destroy(s->gameObject());
    if (LocalClientObjectCtrl* c = _clientObject.Get()) engine::Destroy(c->gameObject());
    _serverObject = {};
    _clientObject = {};
}

void MC_LocalHelperCtrl::SendMessage(const std::string& text, bool isReliable) {
    if (isServer) {
        if (LocalServerObjectCtrl* s = _serverObject.Get(); s && !s->IsDestroying()) s->SendMessage(text, isReliable);
    } else if (LocalClientObjectCtrl* c = _clientObject.Get(); c && !c->IsDestroying()) {
        c->SendMessage(text, isReliable);
    }
}

void MC_LocalHelperCtrl::Pump() {
    if (LocalServerObjectCtrl* s = _serverObject.Get(); s && !s->IsDestroying()) s->Pump();
    if (LocalClientObjectCtrl* c = _clientObject.Get(); c && !c->IsDestroying()) c->Pump();
}
