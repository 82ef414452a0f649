#pragma once
// The single instance of a shop class: the first component made while no
// other of its class lives. Nothing else of the shop reads it.

#include "engine/core/ref.h"

template <class T>
void claim_first_instance(engine::Ref<T>& instance, T* self) {
    if (!instance) instance = self;
}
