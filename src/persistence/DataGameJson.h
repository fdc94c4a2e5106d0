#pragma once
// The save file's text: one compact JSON object whose members are the model's fields in
// declaration order. Integers as JSON integers, `paypal` as the shortest text that reads back to
// the same float (always with a point or an exponent), absent strings as null, and each map as an
// object keyed by decimal slot indexes in insertion order.
#include <optional>
#include <string>
#include <string_view>

#include "persistence/DataGameModel.h"

namespace persistence {

class DataGameJson {
 public:
  static std::string Write(const DataGameModel& model);

  // A model built from the constructor's defaults and then the members found, in any order;
  // unknown members are skipped and map entries are added to the maps. Nothing when the text
  // is not one JSON object or a member has the wrong type; `error` then names the problem.
  static std::optional<DataGameModel> Read(std::string_view text, std::string& error);
};

}  // namespace persistence
