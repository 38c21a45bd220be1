// The reader's walk over a database-like document against a bare libxml2 parse and walk
// that reads the same attributes; both add up the same values and their totals must agree.
// Prints the ratio of the two times.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "model/xml/xml_names.h"
#include "support/bench_check.h"

namespace {

// Element ids this benchmark adds to the name table. They must be ids the core names leave free:
// MakeDocument looks only at kRoot, and if that id already has a name, none of the three is added.
constexpr int32_t kRoot = 100;
constexpr int32_t kObject = 101;
constexpr int32_t kList = 102;
constexpr int kObjects = 5000;

// Objects with six attributes, a point list and a rect, as the tables of a game hold.
std::string MakeDocument() {
    // The names must be registered before the writer and the reader use their ids. The library may
    // call the benchmark function several times in one process, so the three own names are added
    // only while kRoot has none.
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
        // Halves give the version a fraction to parse, and both sides cut it alike: object 5 holds
        // 2.5 and adds 2.
        writer.WriteAttribute(eXMLNameVersion, TXMLValue(0.5f * float(i)));
        writer.WriteAttribute(eXMLNameType, TXMLValue(i % 2 == 0));
        writer.CloseStartTag(true);
        // For object 3 the points are (3,3), (4,3) and (3,4), which add 20. Reader asks for the
        // list before the rect, in the order written here, while BareLibxml2 tests each child by
        // name.
        writer.WritePointList(kList, {{i, i}, {i + 1, i}, {i, i + 1}});
        writer.WriteRect(eXMLNameRect, {i, i, 10, 20});
        writer.EndElementById(kObject);
    }
    writer.EndElementById(kRoot);
    return std::string(writer.GetText());
}

// What both sides add up per object: the lengths of its name and path, its id, order,
// version (cut to a whole number) and flag, its points' coordinates and its rect's position
// and size. Equal totals show that both read every value alike.
struct TTotals {
    // Compared with kObjects too, because two walks that found nothing would also have equal
    // totals.
    int64_t objects = 0;
    int64_t sum = 0;

    bool operator==(const TTotals&) const = default;
};

// An attribute's text, freed with the holder.
class TAttribute {
public:
    // xmlGetProp returns a newly allocated string that the caller must free, or null when the
    // attribute is missing. Copying is deleted because two holders would free the same string.
    TAttribute(xmlNode* node, const char* name)
        : m_text(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name))) {}
    ~TAttribute() { xmlFree(m_text); }
    TAttribute(const TAttribute&) = delete;
    TAttribute& operator=(const TAttribute&) = delete;

    // The pointer lives only as long as the holder. The callers use it within the expression that
    // creates the temporary.
    const char* Text() const { return m_text ? reinterpret_cast<const char*>(m_text) : ""; }
    int64_t Int() const { return std::atol(Text()); }

private:
    xmlChar* m_text;
};

bool IsElement(xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Turns the stored edges back into a size. Object 3 is written as position 3, 3 and size 10 by 20,
// so right is 12 and bottom is 22, and the result is 3 + 3 + 10 + 20 = 36.
int64_t BareRect(xmlNode* rect) {
    const int64_t top = TAttribute(rect, "top").Int();
    const int64_t left = TAttribute(rect, "left").Int();
    const int64_t bottom = TAttribute(rect, "bottom").Int();
    const int64_t right = TAttribute(rect, "right").Int();
    // The far edges are inclusive.
    return left + top + (right - left + 1) + (bottom - top + 1);
}

TTotals BareLibxml2(const std::string& text) {
    xmlDoc* document = xmlReadMemory(text.data(), int(text.size()), "", nullptr,
                                     XML_PARSE_NOBLANKS | XML_PARSE_NONET);
    TTotals totals;
    for (xmlNode* object = xmlDocGetRootElement(document)->children; object;
         object = object->next) {
        if (object->type != XML_ELEMENT_NODE)
            continue;
        ++totals.objects;
        totals.sum += int64_t(std::strlen(TAttribute(object, "name").Text()));
        totals.sum += TAttribute(object, "id").Int() + TAttribute(object, "order").Int();
        totals.sum += int64_t(std::strlen(TAttribute(object, "path").Text()));
        totals.sum += int64_t(std::strtof(TAttribute(object, "version").Text(), nullptr));
        // A true flag is stored as the text T and adds 1, as GetBool does in Reader.
        totals.sum += std::strcmp(TAttribute(object, "type").Text(), "T") == 0;
        for (xmlNode* child = object->children; child; child = child->next) {
            if (IsElement(child, "rect"))
                totals.sum += BareRect(child);
            if (!IsElement(child, "List"))
                continue;
            for (xmlNode* item = child->children; item; item = item->next) {
                if (item->type == XML_ELEMENT_NODE)
                    totals.sum += TAttribute(item, "x").Int() + TAttribute(item, "y").Int();
            }
        }
    }
    xmlFreeDoc(document);
    return totals;
}

// The same sum through the reader, which moves one current position through the document instead
// of handing out nodes.
TTotals Reader(const std::string& text) {
    TXMLFileReader reader;
    reader.LoadFromText(text, "bench.xml");
    TTotals totals;
    if (!reader.GoFirstChild())
        return totals;
    do {
        ++totals.objects;
        int64_t& sum = totals.sum;
        sum += int64_t(reader.GetAttribute(eXMLNameName, TXMLValue("")).GetString().size());
        // A missing id would add -1 here but 0 in BareLibxml2, so the totals would differ.
        sum += reader.GetAttribute(eXMLNameId, TXMLValue(-1)).GetInt();
        sum += reader.GetAttribute(eXMLNameOrder, TXMLValue(-1)).GetInt();
        sum += int64_t(reader.GetAttribute(eXMLNamePath, TXMLValue::Path("")).GetPath().size());
        sum += int64_t(reader.GetAttribute(eXMLNameVersion, TXMLValue(-1.0f)).GetFloat());
        sum += reader.GetAttribute(eXMLNameType, TXMLValue(false)).GetBool();
        // Each successful step down needs its GoParent, so that GoNextSibling continues from the
        // object and not from one of its children.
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
    return totals;
}

// Times parsing, walking and releasing the document together, since both work functions create and
// drop it themselves. DoNotOptimize keeps the compiler from discarding the result.
template <typename Work>
double Seconds(Work work, const std::string& text, TTotals& totals) {
    auto start = std::chrono::steady_clock::now();
    totals = work(text);
    benchmark::DoNotOptimize(totals);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReaderAgainstBareLibxml2(benchmark::State& state) {
    std::string text = MakeDocument();
    double bare = 0;
    double reader = 0;
    for (auto _ : state) {
        TTotals bareTotals;
        TTotals readerTotals;
        bare += Seconds(BareLibxml2, text, bareTotals);
        reader += Seconds(Reader, text, readerTotals);
        if (!BenchCheck(state, bareTotals.objects == kObjects && readerTotals == bareTotals,
                        "the reader added up " + std::to_string(readerTotals.sum) + " over " +
                            std::to_string(readerTotals.objects) + " objects, libxml2 " +
                            std::to_string(bareTotals.sum) + " over " +
                            std::to_string(bareTotals.objects))) {
            return;
        }
    }
    // kAvgIterations divides the sum by the iterations: 2 seconds over 100 iterations show as 20
    // ms.
    state.counters["bare_ms"] = benchmark::Counter(bare * 1000, benchmark::Counter::kAvgIterations);
    state.counters["reader_ms"] =
        benchmark::Counter(reader * 1000, benchmark::Counter::kAvgIterations);
    // Both sums cover the same iterations, so they need no averaging; above 1 the reader is the
    // slower side.
    state.counters["ratio"] = reader / bare;
    // The text is counted once per iteration although both sides parse it, so the reported rate
    // covers the two together.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReaderAgainstBareLibxml2)->Unit(benchmark::kMillisecond);

}  // namespace
