#pragma once
// The kinds of item the shop sells for a car.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/value_type.h"

enum class ItemType { Ring = 0, Color = 1, Txtures = 2 };

template <>
struct engine::EnumNames<ItemType> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"Ring", 0}, {"Color", 1}, {"Txtures", 2}};
    }
};
