// Parses and reads the real service answers and a generated 10 MB search answer with JsonDoc,
// RapidJSON and nlohmann::json, and prints the figures and the ratios of our time to theirs.
//
// Both sides of a comparison do the same work on the same terms: RapidJSON parses in place into a
// copy of the text taken inside the timed work and keeps numbers as their source text, as JsonDoc
// does; and freed memory stays in the process, so no parse pays the kernel for mapping fresh
// pages while the other reuses the pages its predecessor left behind.
#include "data/json_doc.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <string>
#include <vector>

namespace {

constexpr int search_items = 20000;
constexpr int runs = 7;

struct Fixture
{
    std::string name;
    std::string text;
};

std::vector<Fixture> load_fixtures()
{
    std::vector<Fixture> fixtures;
    for (const auto& entry : std::filesystem::directory_iterator(TARNEL_FIXTURES_DIR)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        fixtures.push_back({entry.path().filename().string(),
                            std::string(std::istreambuf_iterator<char>(in), {})});
    }
    std::sort(fixtures.begin(), fixtures.end(),
              [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
    return fixtures;
}

// One search hit shaped like the video group's items of the site's search answer: numbers,
// Chinese text, markup with escaped quotes, escaped line breaks and a \u escape.
std::string search_item(int i)
{
    const std::string n = std::to_string(i);
    const std::string id = std::to_string(753839250 + i * 7919);
    return R"({"type":"video","id":)" + id + R"(,"author":"洛天依","mid":)" +
           std::to_string(36081646 + i) + R"(,"aid":)" + id + R"(,"bvid":"BV1Hk4y1B)" + n +
           R"(","title":"【<em class=\"keyword\">洛天依</em>】2020生日会 第)" + n +
           R"(期","description":"娓娓道来。\n试听：BV1Tp4y1S7cu\u3000)" + n +
           R"(","pic":"//i2.hdslb.com/bfs/archive/5347eafb5a65ad9a9ffc39063d686772ea12)" + n +
           R"(.jpg","play":)" + std::to_string(269428 + i * 13) +
           R"(,"favorites":24066,"tag":"VSINGER,洛天依,VOCALOID","pubdate":1594559234,)" +
           R"("duration":"58:6","badgepay":false,"rec_tags":null,"new_rec_tags":[],)" +
           R"("rank_score":)" + std::to_string(102616359 - i) + R"(,"score":)" +
           std::to_string(i % 100) + ".5}";
}

std::string search_document()
{
    std::string text = R"({"code":0,"message":"0","ttl":1,"data":{"seid":"8850295244740510044",)"
                       R"("page":1,"pagesize":20,"numResults":1000,"result":[)";
    for (int group = 0; group < 8; ++group)
        text += R"({"result_type":"group)" + std::to_string(group) + R"(","data":[]},)";
    text += R"({"result_type":"video","data":[)";
    for (int i = 0; i < search_items; ++i) {
        if (i > 0)
            text += ',';
        text += search_item(i);
    }
    text += "]}]}}";
    return text;
}

// Best time of several runs, in milliseconds.
double best_ms(int repeat, const std::function<void()>& work)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeat; ++i)
            work();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

std::size_t sink = 0;

// A parse that fails would time less work than the other side's, so it ends the benchmark.
void require_parsed(bool parsed, const char* parser)
{
    if (!parsed) {
        std::fprintf(stderr, "%s failed to parse a benchmark document\n", parser);
        std::exit(1);
    }
}

void parse_tarnel(const std::string& text)
{
    JsonDoc doc;
    require_parsed(doc.parse(text), "JsonDoc");
    sink += static_cast<std::size_t>(doc.count(""));
}

void parse_rapidjson(const std::string& text)
{
    const auto copy = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    std::copy_n(text.c_str(), text.size() + 1, copy.get());
    rapidjson::Document doc;
    doc.ParseInsitu<rapidjson::kParseNumbersAsStringsFlag>(copy.get());
    require_parsed(!doc.HasParseError(), "RapidJSON");
    sink += doc.MemberCount();
}

void parse_nlohmann(const std::string& text)
{
    const auto doc = nlohmann::json::parse(text);
    sink += doc.size();
}

struct Figures
{
    double tarnel;
    double rapidjson;
    double nlohmann;
};

Figures parse_fixtures(const std::vector<Fixture>& fixtures)
{
    std::printf("%-46s %10s %10s %10s   (MB/s)\n", "parse fixture", "tarnel", "rapidjson",
                "nlohmann");
    Figures total{0, 0, 0};
    for (const auto& fixture : fixtures) {
        const int repeat =
            static_cast<int>(std::max<std::size_t>(1, 2000000 / fixture.text.size()));
        const Figures ms{best_ms(repeat, [&] { parse_tarnel(fixture.text); }),
                         best_ms(repeat, [&] { parse_rapidjson(fixture.text); }),
                         best_ms(repeat, [&] { parse_nlohmann(fixture.text); })};
        const double megabytes = double(fixture.text.size()) * repeat / 1e6;
        std::printf("%-46s %10.1f %10.1f %10.1f\n", fixture.name.c_str(),
                    megabytes / ms.tarnel * 1000, megabytes / ms.rapidjson * 1000,
                    megabytes / ms.nlohmann * 1000);
        total.tarnel += ms.tarnel / repeat;
        total.rapidjson += ms.rapidjson / repeat;
        total.nlohmann += ms.nlohmann / repeat;
    }
    std::printf("%-46s %10.4f %10.4f %10.4f   (ms, one parse of each)\n", "all fixtures",
                total.tarnel, total.rapidjson, total.nlohmann);
    return total;
}

Figures parse_large(const std::string& text)
{
    const Figures ms{best_ms(1, [&] { parse_tarnel(text); }),
                     best_ms(1, [&] { parse_rapidjson(text); }),
                     best_ms(1, [&] { parse_nlohmann(text); })};
    const double megabytes = double(text.size()) / 1e6;
    std::printf("parse %.2f MB search answer (%d items): tarnel %.2f ms (%.0f MB/s), rapidjson "
                "%.2f ms (%.0f MB/s), nlohmann %.2f ms (%.0f MB/s)\n",
                megabytes, search_items, ms.tarnel, megabytes / ms.tarnel * 1000, ms.rapidjson,
                megabytes / ms.rapidjson * 1000, ms.nlohmann, megabytes / ms.nlohmann * 1000);
    return ms;
}

// Reads title, bvid and play of every item, each from the root, as the search page does.
Figures read_paths(const std::string& text)
{
    JsonDoc tarnel;
    tarnel.parse(text);
    rapidjson::Document rapid;
    rapid.Parse(text.data(), text.size());
    const auto lohmann = nlohmann::json::parse(text);

    std::vector<std::string> titles, bvids, plays;
    for (int i = 0; i < search_items; ++i) {
        const std::string item = "data.result[8].data[" + std::to_string(i) + "].";
        titles.push_back(item + "title");
        bvids.push_back(item + "bvid");
        plays.push_back(item + "play");
    }
    constexpr int repeat = 5;
    const Figures ms{best_ms(repeat,
                             [&] {
                                 for (int i = 0; i < search_items; ++i) {
                                     sink += tarnel.get_text(titles[i]).size();
                                     sink += tarnel.get_text(bvids[i]).size();
                                     sink += static_cast<std::size_t>(tarnel.get_int(plays[i]));
                                 }
                             }),
                     best_ms(repeat,
                             [&] {
                                 const auto item = [&](int i) -> const rapidjson::Value& {
                                     return rapid["data"]["result"][8]["data"][i];
                                 };
                                 for (int i = 0; i < search_items; ++i) {
                                     sink += std::string(item(i)["title"].GetString()).size();
                                     sink += std::string(item(i)["bvid"].GetString()).size();
                                     sink += static_cast<std::size_t>(item(i)["play"].GetInt());
                                 }
                             }),
                     best_ms(repeat, [&] {
                         const auto item = [&](int i) -> const nlohmann::json& {
                             return lohmann["data"]["result"][8]["data"][i];
                         };
                         for (int i = 0; i < search_items; ++i) {
                             sink += item(i)["title"].get<std::string>().size();
                             sink += item(i)["bvid"].get<std::string>().size();
                             sink += static_cast<std::size_t>(item(i)["play"].get<int>());
                         }
                     })};
    std::printf("read %d x 3 paths \"data.result[8].data[i].title|bvid|play\": tarnel %.2f ms, "
                "rapidjson %.2f ms, nlohmann %.2f ms\n",
                search_items, ms.tarnel / repeat, ms.rapidjson / repeat, ms.nlohmann / repeat);
    return ms;
}

// Keeps freed memory in the process instead of handing it back to the kernel. Left to glibc's
// adaptive thresholds, whether a parse runs on mapped pages or faults in every page depends on
// what the previous parse freed, which swung the 10 MB figures by a factor of four.
void keep_freed_memory()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

} // namespace

int main()
{
    keep_freed_memory();
    const std::string large = search_document();
    const Figures fixtures = parse_fixtures(load_fixtures());
    const Figures parse = parse_large(large);
    const Figures read = read_paths(large);
    std::printf("(checksum %zu)\n", sink);
    std::printf("ratio parse_fixtures tarnel/rapidjson %.3f\n",
                fixtures.tarnel / fixtures.rapidjson);
    std::printf("ratio parse_fixtures tarnel/nlohmann %.3f\n", fixtures.tarnel / fixtures.nlohmann);
    std::printf("ratio parse_10mb tarnel/rapidjson %.3f\n", parse.tarnel / parse.rapidjson);
    std::printf("ratio parse_10mb tarnel/nlohmann %.3f\n", parse.tarnel / parse.nlohmann);
    std::printf("ratio path_read tarnel/rapidjson %.3f\n", read.tarnel / read.rapidjson);
    std::printf("ratio path_read tarnel/nlohmann %.3f\n", read.tarnel / read.nlohmann);
    return 0;
}
