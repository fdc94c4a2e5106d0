#pragma once

namespace economy {

// The gift cards an exchange content cell can stand for.
enum class ExchangeType { Amazon = 0, Youtube = 1, Playstation = 2, Steam = 3 };

}  // namespace economy
