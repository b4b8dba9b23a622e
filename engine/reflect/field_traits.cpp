// Reading field values from content: numbers, vectors, colours and references.
#include "engine/reflect/field_traits.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tw::detail {

// Turns JSON values into C++ values, or throws a FieldError saying what was expected and what came
// instead. The vector readers and the list forms of a colour go through readFloats, which checks
// the length and passes the items to readNumber, so they share its range check. References are
// looked up by path through the caller's resolver. jsonTypeName ends most messages: it quotes
// numbers and texts but only names lists and objects, which could be long.
std::string jsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number (" + j.dump() + ")";
    case Json::value_t::string:
      return "a text (" + j.dump() + ")";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

float readNumber(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + jsonTypeName(j));
  // Converting a double beyond a float's range is undefined, not infinite.
  const double v = j.get<double>();
  // Written as a negated <= so that NaN, which fails any such comparison, is refused too. 1e39 is
  // refused, while 1e-50 passes and becomes 0.
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
    throw FieldError("number out of range: " + j.dump());
  return static_cast<float>(v);
}

namespace {
// `out` must point at the first of N adjacent floats, such as the x of a vector or the r of a
// colour. A list of the wrong length is refused before anything is written.
template <int N>
void readFloats(const Json& j, float* out, const char* what) {
  if (!j.is_array() || j.size() != N)
    throw FieldError(std::string("expected ") + what + " as a list of " + std::to_string(N) +
                     " numbers, got " + jsonTypeName(j));
  for (int i = 0; i < N; ++i) out[i] = readNumber(j[i]);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

glm::vec2 readVec2(const Json& j) {
  glm::vec2 v;
  readFloats<2>(j, &v.x, "a 2D vector");
  return v;
}

glm::vec3 readVec3(const Json& j) {
  glm::vec3 v;
  readFloats<3>(j, &v.x, "a 3D vector");
  return v;
}

Color readColor(const Json& j) {
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      // `i` stands just before a digit pair and i / 2 is its component. In "#ff8000", i = 2 reads
      // "80" as 8 * 16 + 0 = 128 and stores 128 / 255, about 0.5, as green. Seven characters leave
      // alpha at 1.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0)
          ok = false;
        else
          c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) return {c[0], c[1], c[2], c[3]};
    }
    throw FieldError("expected a colour as \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got " +
                     jsonTypeName(j));
  }
  // Three numbers keep Color's default alpha of 1; other lengths fall through to the four-number
  // read and its error.
  if (j.is_array() && j.size() == 3) {
    Color c;
    readFloats<3>(j, &c.r, "a colour");
    return c;
  }
  Color c;
  readFloats<4>(j, &c.r, "a colour");
  return c;
}

GameObject& resolveReference(const Json& j, const RefResolver& resolver) {
  if (!j.is_string()) throw FieldError("expected a path like \"Area/Shelf\", got " + jsonTypeName(j));
  std::string path = j.get<std::string>();
  // "Path:Type" names the component explicitly; the field's type decides anyway.
  if (const auto colon = path.find(':'); colon != std::string::npos) path.resize(colon);
  GameObject* object = resolver.resolveObject(path);
  if (!object) throw FieldError("no object at \"" + path + "\"");
  return *object;
}

std::string referenceText(const GameObject* object) { return object ? object->path() : std::string(); }

}  // namespace tw::detail
