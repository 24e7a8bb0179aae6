// docs/PLUGINS.md quotes its code from the examples, and must not drift from them. Every fenced
// block of the guide comes right after a line
//   <!-- snippet: <file> <region> -->   the block is that region of the file (a path from the
//                                       top of the source tree),
//   <!-- snippet: <file> -->            the block is the whole file, or
//   <!-- snippet: skip -->              the block is not from a file (a shell command), or
//   <!-- snippet: paste <file> over <region> -->
//   <!-- snippet: paste <file> after <region> -->
//                                       the block is code to paste, which must compile in place
//                                       of that region of the file (its marker lines too) or
//                                       right after the region's closing line.
// A region lies between the whole lines "// [guide:<region>]" (or "# [guide:<region>]") and the
// matching "// [/guide]" (or "# [/guide]"); regions may nest. A block equals its region when the
// lines are the same, byte for byte, once the marker lines are dropped and the indentation common
// to the non-blank lines is taken off (blank lines count as empty). The pastes into one file are
// made together, and the file is then compiled with the build's compiler and the library's include
// folders (QV_GUIDE_COMPILE names the file that lists them).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
    std::string paste;      // "over" or "after" for code to paste; empty for a quote
    Lines text;
};

// Reads "<file> <region>", "<file>" or "paste <file> over|after <region>" into the block; false
// for a paste marker of another shape.
bool ReadMarker(const std::string& what, Block& block)
{
    std::istringstream words(what);
    std::string first;
    words >> first;
    if (first != "paste") {
        const std::size_t space = what.find(' ');
        block.file = what.substr(0, space);
        block.region = space == std::string::npos ? std::string() : what.substr(space + 1);
        return true;
    }
    std::string rest;
    words >> block.file >> block.paste >> block.region;
    return !block.region.empty() && (block.paste == "over" || block.paste == "after") && !(words >> rest);
}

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
        if (what != "skip" && !ReadMarker(what, block)) {
            error = "the marker on line " + std::to_string(i) + " is not \"paste <file> over|after <region>\"";
            return blocks;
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

// The lines of each region's opening and closing marker, from 0.
std::map<std::string, std::pair<std::size_t, std::size_t>> Spans(const Lines& file)
{
    std::map<std::string, std::pair<std::size_t, std::size_t>> spans;
    std::vector<std::pair<std::string, std::size_t>> open;
    for (std::size_t i = 0; i < file.size(); ++i) {
        const std::optional<std::string> marker = Marker(file[i]);
        if (!marker)
            continue;
        if (!marker->empty()) {
            open.emplace_back(*marker, i);
        } else if (!open.empty()) {
            spans[open.back().first] = {open.back().second, i};
            open.pop_back();
        }
    }
    return spans;
}

// The file with the blocks pasted in; error names a region that is not there or two pastes that
// meet.
Lines Pasted(const Lines& file, const std::vector<Block>& pastes, std::string& error)
{
    struct Edit
    {
        std::size_t begin;   // lines [begin, end) give way to the text
        std::size_t end;
        Lines text;          // indented as the region's marker line
    };
    const auto indented = [](const Lines& text, const std::string& line) {
        const std::string indent = line.substr(0, line.find_first_not_of(' '));
        Lines out;
        for (const std::string& l : text)
            out.push_back(l.empty() ? l : indent + l);
        return out;
    };
    const auto spans = Spans(file);
    std::vector<Edit> edits;
    for (const Block& paste : pastes) {
        const auto span = spans.find(paste.region);
        if (span == spans.end()) {
            error = "no region " + paste.region;
            return {};
        }
        const auto [open, close] = span->second;
        if (paste.paste == "over")
            edits.push_back({open, close + 1, indented(paste.text, file[open])});
        else
            edits.push_back({close + 1, close + 1, indented(paste.text, file[close])});
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    Lines out = file;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (i > 0 && edits[i].end > edits[i - 1].begin) {
            error = "two pastes meet at line " + std::to_string(edits[i - 1].begin + 1);
            return {};
        }
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(edits[i].begin),
                  out.begin() + static_cast<std::ptrdiff_t>(edits[i].end));
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(edits[i].begin), edits[i].text.begin(),
                   edits[i].text.end());
    }
    return out;
}

// The build's compiler and the library's include folders, one a line, in the file that
// QV_GUIDE_COMPILE names.
struct Compiler
{
    std::string program;
    std::vector<std::string> includes;
};

std::optional<Compiler> ReadCompiler()
{
    const std::optional<Lines> lines = ReadLines(QV_GUIDE_COMPILE);
    if (!lines || lines->empty() || (*lines)[0].empty())
        return std::nullopt;
    Compiler compiler{(*lines)[0], {}};
    for (std::size_t i = 1; i < lines->size(); ++i)
        if (!(*lines)[i].empty())
            compiler.includes.push_back((*lines)[i]);
    return compiler;
}

// Empty when the source compiles without a warning; else what the compiler said.
std::string CompileErrors(const Compiler& compiler, const std::filesystem::path& source)
{
    std::vector<std::string> arguments = {compiler.program, "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra",
                                          "-Werror"};
    for (const std::string& folder : compiler.includes)
        arguments.push_back("-I" + folder);
    arguments.push_back(source.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const std::filesystem::path output = source.string() + ".log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return "cannot run " + compiler.program;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::ostringstream said;
    said << std::ifstream(output).rdbuf();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.str().empty())
        return std::string();
    return said.str().empty() ? std::string("the compiler failed") : said.str();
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
    const Case pasteMarkers[] = {
        {"paste without mode", "<!-- snippet: paste a.cpp r -->\n```cpp\nx\n```\n",
         "the marker on line 1 is not \"paste <file> over|after <region>\""},
        {"paste with another mode", "<!-- snippet: paste a.cpp before r -->\n```cpp\nx\n```\n",
         "the marker on line 1 is not \"paste <file> over|after <region>\""},
        {"paste with more words", "<!-- snippet: paste a.cpp over r s -->\n```cpp\nx\n```\n",
         "the marker on line 1 is not \"paste <file> over|after <region>\""},
    };
    for (const Case& c : pasteMarkers) {
        SCOPED_TRACE(c.name);
        std::string error;
        Blocks(SplitLines(c.text), error);
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(Compare(SplitLines("a\nb\n"), SplitLines("a\nb\n")), "");
    EXPECT_EQ(Compare(SplitLines("a\nb \n"), SplitLines("a\nb\n")), "line 2 of the block:\n  guide:  b \n  source: b");
    EXPECT_EQ(Compare(SplitLines("a\n"), SplitLines("a\nb\n")), "line 2 of the block:\n  guide:  (none)\n  source: b");
}

TEST(GuideCheck, PastesGoOverOrAfterTheirRegions)
{
    const Lines file = SplitLines("a\n"
                                  "// [guide:one]\n"
                                  "b\n"
                                  "// [guide:inner]\n"
                                  "c\n"
                                  "// [/guide]\n"
                                  "// [/guide]\n"
                                  "  // [guide:two]\n"
                                  "  d\n"
                                  "  // [/guide]\n"
                                  "e\n");
    std::string error;
    const Block overOne{0, "f", "one", "over", SplitLines("X\n\n    Y\n")};
    const Block afterTwo{0, "f", "two", "after", SplitLines("Z\n")};
    // Pasted at the indentation of the region's marker.
    EXPECT_EQ(Pasted(file, {overOne, afterTwo}, error),
              SplitLines("a\nX\n\n    Y\n  // [guide:two]\n  d\n  // [/guide]\n  Z\ne\n"));
    EXPECT_EQ(error, "");

    const Block overInner{0, "f", "inner", "over", SplitLines("W\n")};
    Pasted(file, {overOne, overInner}, error);
    EXPECT_EQ(error, "two pastes meet at line 4");
    const Block afterInner{0, "f", "inner", "after", SplitLines("W\n")};
    error.clear();
    Pasted(file, {overOne, afterInner}, error);
    EXPECT_EQ(error, "two pastes meet at line 7");
    error.clear();
    Pasted(file, {Block{0, "f", "three", "over", {}}}, error);
    EXPECT_EQ(error, "no region three");
}

// The compile check can fail: a source with an error, or with a warning, does not pass.
TEST(GuideCheck, CompilerRefusesBadCode)
{
    const std::optional<Compiler> compiler = ReadCompiler();
    ASSERT_TRUE(compiler) << QV_GUIDE_COMPILE;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qvguide_check_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    struct Case
    {
        const char* name;
        const char* source;
        bool compiles;
    } cases[] = {
        {"good", "#include \"qvUtils/IParser.h\"\nint f() { return zvl::qv::QV_RESULT_OK; }\n", true},
        {"error", "int f() { return undeclared; }\n", false},
        {"warning", "int f() { int unused = 0; return 1; }\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path source = folder / (std::string(c.name) + ".cpp");
        std::ofstream(source) << c.source;
        EXPECT_EQ(CompileErrors(*compiler, source).empty(), c.compiles) << CompileErrors(*compiler, source);
    }
    std::filesystem::remove_all(folder);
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
        if (block.file.empty() || !block.paste.empty())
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

// Code the guide gives to paste compiles where it says to paste it.
TEST(Guide, CodeToPasteCompilesInItsPlace)
{
    const std::optional<Lines> guide = ReadLines(kRoot / kGuide);
    ASSERT_TRUE(guide) << (kRoot / kGuide);
    std::string error;
    const std::vector<Block> blocks = Blocks(*guide, error);
    ASSERT_EQ(error, "");
    std::map<std::string, std::vector<Block>> pastesOf;
    for (const Block& block : blocks)
        if (!block.paste.empty())
            pastesOf[block.file].push_back(block);
    // The id check of a factory and the threaded host.
    EXPECT_GE(pastesOf.size(), 2u);

    const std::optional<Compiler> compiler = ReadCompiler();
    ASSERT_TRUE(compiler) << QV_GUIDE_COMPILE;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qvguide_" + std::to_string(getpid()));
    for (const auto& [file, pastes] : pastesOf) {
        SCOPED_TRACE(file);
        const std::optional<Lines> lines = ReadLines(kRoot / file);
        ASSERT_TRUE(lines) << "no file " << file;
        const Lines pasted = Pasted(*lines, pastes, error);
        ASSERT_EQ(error, "");
        const std::filesystem::path source = folder / file;
        std::filesystem::create_directories(source.parent_path());
        {
            std::ofstream out(source);
            for (const std::string& line : pasted)
                out << line << "\n";
        }
        EXPECT_EQ(CompileErrors(*compiler, source), "");
    }
    std::filesystem::remove_all(folder);
}

// The guide installs the kit with the README's own release command, not the sanitized test build.
TEST(Guide, InstallsTheKitAsTheReadmeDoes)
{
    const std::optional<Lines> readme = ReadLines(kRoot / "README.md");
    const std::optional<Lines> guide = ReadLines(kRoot / kGuide);
    ASSERT_TRUE(readme && guide);
    std::string command;
    for (const std::string& line : *readme) {
        const std::string text = Trimmed(line);
        if (text.rfind("$ cmake ", 0) == 0 && text.find("cmake --install") != std::string::npos)
            command = text.substr(2);
    }
    // The README's folder <dir> is the guide's <prefix>.
    if (const std::size_t at = command.find("<dir>"); at != std::string::npos)
        command.replace(at, 5, "<prefix>");
    ASSERT_NE(command, "") << "the README has no install command";
    EXPECT_NE(std::find_if(guide->begin(), guide->end(), [&](const std::string& line) { return Trimmed(line) == command; }),
              guide->end())
        << "the guide does not install with: " << command;
    for (const std::string& line : *guide)
        EXPECT_EQ(line.find("--install build "), std::string::npos) << line;
}

} // namespace
