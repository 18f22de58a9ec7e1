// The monkey's next step, as a line of the scenario grammar.
#pragma once

#include <functional>
#include <random>
#include <string>

namespace eng { class World; class Object; }

namespace monkey {

// What a designator names now (the scenario runner's reading of it).
using Resolver = std::function<eng::Object*(const std::string&)>;

std::string nextStep(eng::World& world, const Resolver& resolve, std::mt19937_64& rng);

}  // namespace monkey
