// The reader's walk over a database-like document against a bare libxml2 parse and walk
// that reads the same attributes. Prints the ratio of the two times.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "model/xml/xml_names.h"

namespace {

constexpr int32_t kRoot = 100;
constexpr int32_t kObject = 101;
constexpr int32_t kList = 102;
constexpr int kObjects = 5000;

// Objects with six attributes, a point list and a rect, as the tables of a game hold.
std::string MakeDocument() {
    RegisterCoreXMLNames();
    if (GetXMLName(kRoot).empty()) {
        AddXMLName("Root", kRoot);
        AddXMLName("Object", kObject);
        AddXMLName("List", kList);
    }
    TXMLFileWriter writer;
    writer.OpenForWrite("bench.xml");
    writer.WriteDeclaration();
    writer.OpenElementById(kRoot);
    for (int i = 0; i < kObjects; ++i) {
        writer.BeginElementById(kObject);
        writer.WriteAttribute(eXMLNameName, TXMLValue("Object " + std::to_string(i)));
        writer.WriteAttribute(eXMLNameId, TXMLValue(i));
        writer.WriteAttribute(eXMLNameOrder, TXMLValue(i * 3));
        writer.WriteAttribute(eXMLNamePath, TXMLValue::Path("gfx/object.png"));
        writer.WriteAttribute(eXMLNameVersion, TXMLValue(0.5f * float(i)));
        writer.WriteAttribute(eXMLNameType, TXMLValue(i % 2 == 0));
        writer.CloseStartTag(true);
        writer.WritePointList(kList, {{i, i}, {i + 1, i}, {i, i + 1}});
        writer.WriteRect(eXMLNameRect, {i, i, 10, 20});
        writer.EndElementById(kObject);
    }
    writer.EndElementById(kRoot);
    return std::string(writer.GetText());
}

const char* Attribute(xmlNode* node, const char* name, xmlChar*& owned) {
    owned = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    return owned ? reinterpret_cast<const char*>(owned) : "";
}

int64_t BareLibxml2(const std::string& text) {
    xmlDoc* document = xmlReadMemory(text.data(), int(text.size()), "", nullptr,
                                     XML_PARSE_NOBLANKS | XML_PARSE_NONET);
    int64_t sum = 0;
    for (xmlNode* object = xmlDocGetRootElement(document)->children; object;
         object = object->next) {
        if (object->type != XML_ELEMENT_NODE)
            continue;
        xmlChar* owned = nullptr;
        for (const char* name : {"name", "id", "order", "path", "version", "type"}) {
            sum += std::atol(Attribute(object, name, owned));
            xmlFree(owned);
        }
        for (xmlNode* child = object->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            for (xmlNode* item = child->children; item; item = item->next) {
                for (const char* name : {"x", "y"}) {
                    sum += std::atol(Attribute(item, name, owned));
                    xmlFree(owned);
                }
            }
            for (const char* name : {"top", "left", "bottom", "right"}) {
                sum += std::atol(Attribute(child, name, owned));
                xmlFree(owned);
            }
        }
    }
    xmlFreeDoc(document);
    return sum;
}

int64_t Reader(const std::string& text) {
    TXMLFileReader reader;
    reader.LoadFromText(text, "bench.xml");
    int64_t sum = 0;
    if (!reader.GoFirstChild())
        return sum;
    do {
        sum += reader.GetAttribute(eXMLNameName, TXMLValue("")).GetString().size();
        sum += reader.GetAttribute(eXMLNameId, TXMLValue(-1)).GetInt();
        sum += reader.GetAttribute(eXMLNameOrder, TXMLValue(-1)).GetInt();
        sum += reader.GetAttribute(eXMLNamePath, TXMLValue::Path("")).GetPath().size();
        sum += int64_t(reader.GetAttribute(eXMLNameVersion, TXMLValue(-1.0f)).GetFloat());
        sum += reader.GetAttribute(eXMLNameType, TXMLValue(false)).GetBool();
        if (reader.GoFirstChild()) {
            std::vector<TPoint> points;
            reader.ReadPointList(kList, points);
            for (const TPoint& point : points) sum += point.x + point.y;
            TRect rect;
            reader.ReadOptionalRect(eXMLNameRect, rect);
            sum += rect.x + rect.y + rect.width + rect.height;
            reader.GoParent();
        }
    } while (reader.GoNextSibling());
    return sum;
}

template <typename Work>
double Seconds(Work work, const std::string& text) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(work(text));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReaderAgainstBareLibxml2(benchmark::State& state) {
    std::string text = MakeDocument();
    double bare = 0;
    double reader = 0;
    for (auto _ : state) {
        bare += Seconds(BareLibxml2, text);
        reader += Seconds(Reader, text);
    }
    state.counters["bare_ms"] = benchmark::Counter(bare * 1000, benchmark::Counter::kAvgIterations);
    state.counters["reader_ms"] =
        benchmark::Counter(reader * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = reader / bare;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReaderAgainstBareLibxml2)->Unit(benchmark::kMillisecond);

}  // namespace
