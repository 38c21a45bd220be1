#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/core/sprite.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"

// A list of every kind that the XML files hold, written and read as seven list elements in
// this order.
struct TXMLTestLists {
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> strings;
    std::vector<std::string> paths;
    std::vector<TPoint> points;
    std::vector<TRect> rects;
    std::vector<TSprite> sprites;
};

inline void WriteEveryList(TXMLFileWriter& writer, int32_t id, const TXMLTestLists& lists) {
    writer.WriteIntList(id, lists.ints);
    writer.WriteFloatList(id, lists.floats);
    writer.WriteStringList(id, lists.strings);
    writer.WritePathList(id, lists.paths);
    writer.WritePointList(id, lists.points);
    writer.WriteRectList(id, lists.rects);
    writer.WriteSpriteList(id, lists.sprites);
}

// Reads the seven list elements from the cursor on; stops at the first one that is not there
// and names it.
inline ::testing::AssertionResult ReadEveryList(TXMLFileReader& reader, int32_t id,
                                                TXMLTestLists& lists) {
    using ::testing::AssertionFailure;
    if (!reader.ReadIntList(id, lists.ints)) return AssertionFailure() << "no int list";
    if (!reader.ReadFloatList(id, lists.floats)) return AssertionFailure() << "no float list";
    if (!reader.ReadStringList(id, lists.strings)) return AssertionFailure() << "no string list";
    if (!reader.ReadPathList(id, lists.paths)) return AssertionFailure() << "no path list";
    if (!reader.ReadPointList(id, lists.points)) return AssertionFailure() << "no point list";
    if (!reader.ReadRectList(id, lists.rects)) return AssertionFailure() << "no rect list";
    if (!reader.ReadSpriteList(id, lists.sprites)) return AssertionFailure() << "no sprite list";
    return ::testing::AssertionSuccess();
}
