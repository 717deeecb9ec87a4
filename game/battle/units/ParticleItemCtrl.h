#pragma once
// A visual effect the battle director shows: one emitter of its kind's particle
// field (one field per kind, no object per effect). A plain handle, kept by
// value: it reads false once the effect is over, and Kill ends it early.
#include "engine/core/Object.h"
#include "engine/render/ParticleField.h"

class ParticleItemCtrl {
public:
    ParticleItemCtrl() = default;
    ParticleItemCtrl(engine::ParticleField* field, engine::ParticleField::Handle emitter)
        : _field(field), _emitter(emitter) {}

    explicit operator bool() const { return IsAlive(); }
    bool IsAlive() const {
        const engine::ParticleField* f = _field.Get();
        return f && f->IsAlive(_emitter);
    }
    // Returns the effect to its field now.
    void Kill() {
        if (engine::ParticleField* f = _field.Get()) f->Kill(_emitter);
    }

private:
    engine::Ref<engine::ParticleField> _field;
    engine::ParticleField::Handle _emitter;
};
