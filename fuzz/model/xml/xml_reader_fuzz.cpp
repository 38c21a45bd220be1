// An XML text as the reader gets it, walked with the cursor and read in every typed form:
// points, rects and sprites in their elements, the seven kinds of lists, and every core
// attribute as each value type. What is read is written again with the writer; that text
// must parse, and reading and writing it once more must give it unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "model/xml/xml_names.h"
#include "model/xml/xml_value.h"
#include "support/fuzz_support.h"

namespace {

constexpr int32_t kLastCoreName = eXMLNameFirstUnused - 1;

int32_t ElementId(const TXMLFileReader& reader) {
    for (int32_t id = 1; id <= kLastCoreName; ++id) {
        if (reader.IsElement(id)) return id;
    }
    return 0;
}

// Reads one element of a typed form with the reader's operation and writes it again.
template <typename Value>
bool Mirror(TXMLFileReader& reader, TXMLFileWriter& writer, int32_t id,
            bool (TXMLFileReader::*read)(int32_t, Value&),
            void (TXMLFileWriter::*write)(int32_t, const Value&)) {
    Value value{};
    Fuzz::Check((reader.*read)(id, value), "an element of a typed form reads");
    (writer.*write)(id, value);
    return true;
}

// Reads one typed element, consuming it; false for an element of no typed form.
bool MirrorTyped(TXMLFileReader& reader, TXMLFileWriter& writer, int32_t id) {
    using R = TXMLFileReader;
    using W = TXMLFileWriter;
    switch (id) {
    case eXMLNamePoint:
    case eXMLNamePosition:
        return Mirror(reader, writer, id, &R::ReadOptionalPoint, &W::WritePoint);
    case eXMLNameRect:
    case eXMLNameCutting:
        return Mirror(reader, writer, id, &R::ReadOptionalRect, &W::WriteRect);
    case eXMLNameSprite:
    case eXMLNameMotiv:
        return Mirror(reader, writer, id, &R::ReadOptionalSprite, &W::WriteSprite);
    case eXMLNameLinks:
        return Mirror(reader, writer, id, &R::ReadIntList, &W::WriteIntList);
    case eXMLNameFloat:
        return Mirror(reader, writer, id, &R::ReadFloatList, &W::WriteFloatList);
    case eXMLNameString:
        return Mirror(reader, writer, id, &R::ReadStringList, &W::WriteStringList);
    case eXMLNamePath:
        return Mirror(reader, writer, id, &R::ReadPathList, &W::WritePathList);
    case eXMLNameStanding:
        return Mirror(reader, writer, id, &R::ReadPointList, &W::WritePointList);
    case eXMLNameAreaInFront:
        return Mirror(reader, writer, id, &R::ReadRectList, &W::WriteRectList);
    case eXMLNameSpriteParts:
        return Mirror(reader, writer, id, &R::ReadSpriteList, &W::WriteSpriteList);
    default:
        return false;
    }
}

// Every core attribute in every value type; the string values are written again.
void MirrorAttributes(const TXMLFileReader& reader, TXMLFileWriter& writer) {
    for (int32_t id = 1; id <= kLastCoreName; ++id) {
        reader.GetAttribute(id, TXMLValue(int32_t(-7)));
        reader.GetAttribute(id, TXMLValue(true));
        reader.GetAttribute(id, TXMLValue(0.5f));
        reader.GetAttribute(id, TXMLValue::Path("default"));
        TXMLValue text = reader.GetAttribute(id, TXMLValue(""));
        if (!text.GetString().empty()) writer.WriteAttribute(id, text);
    }
}

int CountElements(TXMLFileReader& reader) {
    int count = 1;
    while (reader.GoNextSibling()) ++count;
    reader.GoParent();
    reader.GoFirstChild();
    return count;
}

void MirrorElement(TXMLFileReader& reader, TXMLFileWriter& writer);

// The element's children, each consumed in turn; the cursor ends on the element again.
void MirrorChildren(TXMLFileReader& reader, TXMLFileWriter& writer) {
    for (int count = CountElements(reader); count > 0; --count) MirrorElement(reader, writer);
    Fuzz::Check(reader.GoParent(), "a child has a parent");
}

// Reads the element at the cursor and moves to its next sibling.
void MirrorElement(TXMLFileReader& reader, TXMLFileWriter& writer) {
    int32_t id = ElementId(reader);
    if (MirrorTyped(reader, writer, id)) return;
    // Unknown names are written under one known name.
    if (id == 0) id = eXMLNameValue;
    writer.BeginElementById(id);
    MirrorAttributes(reader, writer);
    bool hasChildren = reader.GoFirstChild();
    writer.CloseStartTag(hasChildren);
    if (hasChildren) {
        MirrorChildren(reader, writer);
        writer.EndElementById(id);
    }
    reader.GoNextSibling();
}

std::optional<std::string> ReadAndWrite(std::string_view text) {
    TXMLFileReader reader;
    if (!reader.LoadFromText(text, "fuzz.xml")) return std::nullopt;
    TXMLFileWriter writer;
    writer.OpenForWrite("fuzz.xml");
    writer.WriteDeclaration();
    MirrorElement(reader, writer);
    Fuzz::Check(!reader.GoParent(), "the walk ends at the root");
    return std::string(writer.GetText());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    RegisterCoreXMLNames();
    // The older sprite form asks for a pixel of its picture.
    TXMLFileReader::SetPixelLookup([](const std::string& path, int32_t x,
                                      int32_t y) -> std::optional<int32_t> {
        if (x < 0 || y < 0 || path.empty()) return std::nullopt;
        return int32_t((uint32_t(x) * 40503u + uint32_t(y) * 977u) & 0xFFFFFF);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<std::string> written =
        ReadAndWrite({reinterpret_cast<const char*>(data), size});
    if (!written) return 0;
    std::optional<std::string> again = ReadAndWrite(*written);
    Fuzz::Check(again.has_value(), "what the writer writes parses");
    Fuzz::Check(*again == *written, "what is read and written reads and writes the same");
    return 0;
}
