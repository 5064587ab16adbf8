/*
 * Checks the property-list codec. A sample holding each value kind must survive both binary and
 * XML encoding and come back equal from the one parse entry, which tells the two forms apart by
 * itself. Malformed or truncated input must give an empty result, and find must look up dictionary
 * keys only.
 */
#include <gtest/gtest.h>

#include "platform/PropertyList.h"

namespace hv::plist {
namespace {

Value sample() {
  // The "large" entry is 2^53 + 1, which a double cannot hold exactly, so the round trip fails if
  // integers pass through floating point.
  return Dictionary{
      {"text", "Ünïcödé ✓"},
      {"yes", true},
      {"no", false},
      {"negative", std::int64_t{-7}},
      {"large", std::int64_t{9007199254740993}},
      {"real", 0.25},
      {"data", Bytes{0x00, 0x01, 0xfe, 0xff, 0x41}},
      {"array", Array{"a", 1, true, Dictionary{{"nested", 2.5}}}},
      {"empty", Dictionary{}},
  };
}

TEST(PropertyList, RoundTripsEveryKindInBothForms) {
  const Value value = sample();
  auto fromBinary = parse(toBinary(value));
  ASSERT_TRUE(fromBinary);
  EXPECT_EQ(*fromBinary, value);
  const std::string xml = toXml(value);
  auto fromXml = parse(Bytes(xml.begin(), xml.end()));
  ASSERT_TRUE(fromXml);
  EXPECT_EQ(*fromXml, value);
}

TEST(PropertyList, BinaryFormStartsWithItsMagic) {
  const Bytes binary = toBinary(sample());
  ASSERT_GE(binary.size(), 8u);
  EXPECT_EQ(std::string(binary.begin(), binary.begin() + 8), "bplist00");
}

TEST(PropertyList, GarbageIsNotAPropertyList) {
  const std::string truncated = [] {
    Bytes b = toBinary(sample());
    // Half the encoded bytes keeps the magic but cuts the body, so the parser must check lengths
    // and offsets rather than trust the header.
    return std::string(b.begin(), b.begin() + static_cast<long>(b.size() / 2));
  }();
  for (const std::string& text : {std::string("not a plist"), std::string("bplist00"), truncated,
                                  std::string("<?xml version=\"1.0\"?><plist><dict><key>a</key>")}) {
    EXPECT_FALSE(parse(Bytes(text.begin(), text.end()))) << text.size();
  }
  EXPECT_FALSE(parse(Bytes{}));
}

TEST(PropertyList, FindLooksUpDictionaryKeysOnly) {
  const Value value = sample();
  ASSERT_NE(value.find("real"), nullptr);
  EXPECT_EQ(*value.find("real")->as<double>(), 0.25);
  EXPECT_EQ(value.find("absent"), nullptr);
  EXPECT_EQ(Value(1).find("real"), nullptr);
}

}  // namespace
}  // namespace hv::plist
