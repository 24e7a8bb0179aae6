// docs/PLUGINS.md quotes its code from the examples, and must not drift from them. Every fenced
// block of the guide comes right after a line
//   <!-- snippet: <file> <region> -->   the block is that region of the file (a path from the
//                                       top of the source tree),
//   <!-- snippet: <file> -->            the block is the whole file, or
//   <!-- snippet: skip -->              the block is not from a file (a shell command).
// A region lies between the whole lines "// [guide:<region>]" (or "# [guide:<region>]") and the
// matching "// [/guide]" (or "# [/guide]"); regions may nest. A block equals its region when the
// lines are the same, byte for byte, once the marker lines are dropped and the indentation common
// to the non-blank lines is taken off (blank lines count as empty).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The top of the source tree: QV_TEST_DATA_DIR is its tests/data.
const std::filesystem::path kRoot = std::filesystem::path(QV_TEST_DATA_DIR).parent_path().parent_path();
const char* const kGuide = "docs/PLUGINS.md";

Lines SplitLines(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::optional<Lines> ReadLines(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return SplitLines(text.str());
}

std::string Trimmed(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// A marker line: the region it opens (name set) or a close (name empty); nullopt for other lines.
std::optional<std::string> Marker(const std::string& line)
{
    std::string text = Trimmed(line);
    if (text.rfind("// ", 0) == 0)
        text = text.substr(3);
    else if (text.rfind("# ", 0) == 0)
        text = text.substr(2);
    else
        return std::nullopt;
    if (text == "[/guide]")
        return std::string();
    if (text.rfind("[guide:", 0) == 0 && text.size() > 8 && text.back() == ']')
        return text.substr(7, text.size() - 8);
    return std::nullopt;
}

Lines Dedented(const Lines& lines)
{
    std::size_t common = std::string::npos;
    for (const std::string& line : lines)
        if (!Trimmed(line).empty())
            common = std::min(common, line.find_first_not_of(' '));
    Lines out;
    for (const std::string& line : lines)
        out.push_back(Trimmed(line).empty() ? std::string() : line.substr(common));
    return out;
}

// The regions of a file by name, dedented and without marker lines, and the whole file under the
// empty name; error says what is wrong with the markers (unbalanced, a name used twice).
std::map<std::string, Lines> Regions(const Lines& file, std::string& error)
{
    std::map<std::string, Lines> done;
    std::vector<std::pair<std::string, Lines>> open{{std::string(), Lines()}};
    for (std::size_t i = 0; i < file.size(); ++i) {
        const std::optional<std::string> marker = Marker(file[i]);
        if (!marker) {
            for (auto& region : open)
                region.second.push_back(file[i]);
            continue;
        }
        if (!marker->empty()) {
            open.emplace_back(*marker, Lines());
            continue;
        }
        if (open.size() == 1) {
            error = "line " + std::to_string(i + 1) + " closes no region";
            return {};
        }
        if (!done.emplace(open.back().first, Dedented(open.back().second)).second) {
            error = "region " + open.back().first + " is there twice";
            return {};
        }
        open.pop_back();
    }
    if (open.size() > 1)
        error = "region " + open.back().first + " is not closed";
    done.emplace(std::string(), Dedented(open.front().second));
    return done;
}

struct Block
{
    std::size_t line = 0;   // of the opening fence, from 1
    std::string file;       // empty: skipped
    std::string region;
    Lines text;
};

// The fenced blocks of the guide; error names a block without a marker, a marker without a block
// or a block that is not closed.
std::vector<Block> Blocks(const Lines& guide, std::string& error)
{
    std::vector<Block> blocks;
    const std::string prefix = "<!-- snippet: ";
    const std::string suffix = " -->";
    for (std::size_t i = 0; i < guide.size(); ++i) {
        const std::string line = Trimmed(guide[i]);
        const bool isMarker = line.rfind(prefix, 0) == 0 && line.size() >= prefix.size() + suffix.size() &&
                              line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
        const bool isFence = line.rfind("```", 0) == 0;
        if (isMarker && (i + 1 == guide.size() || Trimmed(guide[i + 1]).rfind("```", 0) != 0)) {
            error = "the marker on line " + std::to_string(i + 1) + " is not followed by a block";
            return blocks;
        }
        if (!isFence)
            continue;
        Block block;
        block.line = i + 1;
        const std::string marker = i > 0 ? Trimmed(guide[i - 1]) : std::string();
        if (marker.rfind(prefix, 0) != 0) {
            error = "the block on line " + std::to_string(i + 1) + " has no snippet marker";
            return blocks;
        }
        const std::string what = marker.substr(prefix.size(), marker.size() - prefix.size() - suffix.size());
        if (what != "skip") {
            const std::size_t space = what.find(' ');
            block.file = what.substr(0, space);
            block.region = space == std::string::npos ? std::string() : what.substr(space + 1);
        }
        for (++i; i < guide.size() && Trimmed(guide[i]) != "```"; ++i)
            block.text.push_back(guide[i]);
        if (i == guide.size()) {
            error = "the block on line " + std::to_string(block.line) + " is not closed";
            return blocks;
        }
        block.text = Dedented(block.text);
        blocks.push_back(block);
    }
    return blocks;
}

// Empty when the block equals its region, else what differs.
std::string Compare(const Lines& block, const Lines& region)
{
    for (std::size_t i = 0; i < std::max(block.size(), region.size()); ++i) {
        const std::string* b = i < block.size() ? &block[i] : nullptr;
        const std::string* r = i < region.size() ? &region[i] : nullptr;
        if (b && r && *b == *r)
            continue;
        return "line " + std::to_string(i + 1) + " of the block:\n  guide:  " + (b ? *b : "(none)") +
               "\n  source: " + (r ? *r : "(none)");
    }
    return std::string();
}

TEST(GuideCheck, RegionsNestAndLoseTheirMarkersAndIndentation)
{
    const Lines file = SplitLines("int a;\n"
                                  "    // [guide:outer]\n"
                                  "    if (x) {\n"
                                  "        // [guide:inner]\n"
                                  "        y();\n"
                                  "\n"
                                  "        // [/guide]\n"
                                  "    }\n"
                                  "    // [/guide]\n"
                                  "# [guide:cmake]\n"
                                  "add_library(a MODULE a.cpp)\n"
                                  "# [/guide]\n"
                                  "// [guide:not a marker] when more follows\n");
    std::string error;
    const std::map<std::string, Lines> regions = Regions(file, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions.at(""), SplitLines("int a;\n"
                                         "    if (x) {\n"
                                         "        y();\n"
                                         "\n"
                                         "    }\n"
                                         "add_library(a MODULE a.cpp)\n"
                                         "// [guide:not a marker] when more follows\n"));
    EXPECT_EQ(regions.at("outer"), SplitLines("if (x) {\n    y();\n\n}\n"));
    EXPECT_EQ(regions.at("inner"), SplitLines("y();\n\n"));
    EXPECT_EQ(regions.at("cmake"), SplitLines("add_library(a MODULE a.cpp)\n"));
}

TEST(GuideCheck, BadMarkersAndChangedBlocksAreFound)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* error;
    };
    const Case files[] = {
        {"close without open", "a\n// [/guide]\n", "line 2 closes no region"},
        {"open without close", "// [guide:a]\nb\n", "region a is not closed"},
        {"name twice", "// [guide:a]\n// [/guide]\n// [guide:a]\n// [/guide]\n", "region a is there twice"},
    };
    for (const Case& c : files) {
        SCOPED_TRACE(c.name);
        std::string error;
        Regions(SplitLines(c.text), error);
        EXPECT_EQ(error, c.error);
    }
    const Case guides[] = {
        {"block without marker", "text\n```cpp\nx\n```\n", "the block on line 2 has no snippet marker"},
        {"marker without block", "<!-- snippet: skip -->\ntext\n", "the marker on line 1 is not followed by a block"},
        {"open block", "<!-- snippet: skip -->\n```sh\nx\n", "the block on line 2 is not closed"},
    };
    for (const Case& c : guides) {
        SCOPED_TRACE(c.name);
        std::string error;
        Blocks(SplitLines(c.text), error);
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(Compare(SplitLines("a\nb\n"), SplitLines("a\nb\n")), "");
    EXPECT_EQ(Compare(SplitLines("a\nb \n"), SplitLines("a\nb\n")), "line 2 of the block:\n  guide:  b \n  source: b");
    EXPECT_EQ(Compare(SplitLines("a\n"), SplitLines("a\nb\n")), "line 2 of the block:\n  guide:  (none)\n  source: b");
}

TEST(Guide, EveryCodeBlockIsItsRegionOfTheExamples)
{
    const std::optional<Lines> guide = ReadLines(kRoot / kGuide);
    ASSERT_TRUE(guide) << (kRoot / kGuide);
    std::string error;
    const std::vector<Block> blocks = Blocks(*guide, error);
    ASSERT_EQ(error, "");

    std::map<std::string, std::map<std::string, Lines>> regionsOf;
    std::map<std::string, std::set<std::string>> quoted;
    std::size_t checked = 0;
    for (const Block& block : blocks) {
        if (block.file.empty())
            continue;
        SCOPED_TRACE("block on line " + std::to_string(block.line) + " of " + kGuide + ": " + block.file + " " +
                     block.region);
        if (!regionsOf.count(block.file)) {
            const std::optional<Lines> file = ReadLines(kRoot / block.file);
            ASSERT_TRUE(file) << "no file " << block.file;
            std::string markers;
            regionsOf[block.file] = Regions(*file, markers);
            ASSERT_EQ(markers, "") << block.file;
        }
        const auto region = regionsOf[block.file].find(block.region);
        ASSERT_NE(region, regionsOf[block.file].end()) << "no region " << block.region << " in " << block.file;
        EXPECT_EQ(Compare(block.text, region->second), "");
        quoted[block.file].insert(block.region);
        ++checked;
    }
    // The guide quotes the sample's code in many places; far fewer means the blocks were not found.
    EXPECT_GE(checked, 20u);

    // A region that the guide no longer quotes is a stale marker.
    for (const auto& [file, regions] : regionsOf)
        for (const auto& [name, lines] : regions)
            EXPECT_TRUE(name.empty() || quoted[file].count(name))
                << "region " << name << " of " << file << " is not quoted";
}

} // namespace
