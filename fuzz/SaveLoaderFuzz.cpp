// Arbitrary bytes as the content of the save file. The loader must refuse or accept them
// without a crash, hang or leak; what it refuses carries a reason, what it accepts is valid
// JSON, and a model it read writes out as text that reads back to the very same text.
#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "persistence/DataGameJson.h"

using persistence::DataGameJson;
using persistence::DataGameModel;

namespace {

// nlohmann's reader as the judge of what is JSON. It refuses numbers beyond a double's range,
// which JSON itself allows (and the save loader accepts where it skips them), so that refusal is
// told apart from the others.
struct JsonJudge : nlohmann::json_sax<nlohmann::json> {
  int refusal = 0;  // nlohmann's exception id; 0 while accepted
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    refusal = e.id;
    return false;
  }
};
constexpr int NUMBER_OVERFLOW = 406;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadOrRefuse(data, size, DataGameJson::Read, [](std::string_view text, const DataGameModel& model) {
    JsonJudge judge;
    nlohmann::json::sax_parse(text, &judge);
    fuzz::Require(judge.refusal == 0 || judge.refusal == NUMBER_OVERFLOW);
    const std::string written = DataGameJson::Write(model);
    std::string error;
    const auto again = DataGameJson::Read(written, error);
    fuzz::Require(again.has_value());
    fuzz::Require(DataGameJson::Write(*again) == written);
  });
}
