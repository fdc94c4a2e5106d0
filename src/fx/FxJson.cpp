#include "fx/FxJson.h"

#include <charconv>
#include <cmath>

#include "persistence/JsonString.h"

using persistence::JsonString;

namespace fx {

namespace {
template <class T>
std::string Shortest(T value) {
  // to_chars without a precision picks the fewest digits that read back exactly and ignores the
  // locale. The buffer is ample for 64-bit integers and doubles.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}
}  // namespace

std::string FxJson::Write(const nlohmann::ordered_json& value) {
  std::string out;
  WriteValue(value, out);
  return out;
}

nlohmann::ordered_json FxJson::FromMap(const FxStringMap& map) {
  nlohmann::ordered_json obj = nlohmann::ordered_json::object();
  for (const auto& [k, v] : map) obj[k] = v;
  return obj;
}

std::string FxJson::FloatText(float value) { return Shortest(value); }

void FxJson::WriteValue(const nlohmann::ordered_json& value, std::string& out) {
  using T = nlohmann::ordered_json::value_t;
  switch (value.type()) {
    case T::object: {
      out += '{';
      bool first = true;
      for (const auto& [k, v] : value.items()) {
        if (!first) out += ',';
        first = false;
        JsonString::Append(out, k, JsonString::BeyondAscii::Escaped);
        out += ':';
        WriteValue(v, out);
      }
      out += '}';
      break;
    }
    case T::array: {
      out += '[';
      for (size_t i = 0; i < value.size(); ++i) {
        if (i) out += ',';
        WriteValue(value[i], out);
      }
      out += ']';
      break;
    }
    case T::string: JsonString::Append(out, value.get_ref<const std::string&>(), JsonString::BeyondAscii::Escaped); break;
    case T::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case T::number_integer: out += Shortest(value.get<int64_t>()); break;
    case T::number_unsigned: out += Shortest(value.get<uint64_t>()); break;
    case T::number_float: {
      double d = value.get<double>();
      out += std::isfinite(d) ? Shortest(d) : "null";  // JSON has no text for NaN or infinity
      break;
    }
    default: out += "null"; break;
  }
}

}  // namespace fx
