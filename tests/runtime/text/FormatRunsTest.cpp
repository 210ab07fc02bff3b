/*
 * Checks how styled text stores its formats as runs, each holding the position where it ends and
 * the format of the characters before that end. Edits go through the text or directly through its
 * formats, and the resulting runs are compared in full. Two rules hold throughout: neighbouring
 * runs differ in format, and the last run ends where the text ends. Later tests read formats back
 * from the runs and check that a text field with many appended lines does not collect needless
 * runs.
 */
#include "runtime/text/FormatRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/text/StyledText.h"
#include "runtime/text/TextField.h"
#include "tests/runtime/text/FormatPrinter.h"

namespace rt {
namespace {

TextFormat colored(uint32_t rgb) {
    TextFormat f;
    f.font = "Arial";
    f.color = rgb;
    return f;
}

// The three formats share a font and differ in colour alone, so they cannot join, yet they still
// have one field in common.
const TextFormat A = colored(0xAA0000);
const TextFormat B = colored(0x00BB00);
const TextFormat C = colored(0x0000CC);

TextFormat withBold(TextFormat f) {
    f.bold = true;
    return f;
}

// Only the bold field is set, so merging this format leaves the font and colour of the characters
// as they were.
TextFormat bold() {
    TextFormat f;
    f.bold = true;
    return f;
}

using Runs = std::vector<std::pair<size_t, TextFormat>>;  // end of each run and its format

void expectRuns(const StyledText& text, const Runs& expected, const std::string& what) {
    const auto& runs = text.formats.runs();
    // Stops this helper on a different count, because the loop below uses the same index in both
    // lists.
    ASSERT_EQ(runs.size(), expected.size()) << what;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].end, expected[i].first) << what << ", run " << i;
        EXPECT_EQ(runs[i].format, expected[i].second) << what << ", run " << i;
    }
    // Catches edits that change the characters but not the formats, or the other way round.
    EXPECT_EQ(text.formats.size(), text.size()) << what << ": every character has a format";
}

// "aaaa" in A followed by "bbbb" in B: runs ending at 4 and 8.
StyledText twoRuns() {
    StyledText t;
    t.append(U"aaaa", A);
    t.append(U"bbbb", B);
    return t;
}

TEST(FormatRuns, EditsSplitAndJoinRunsAtTheirEdges) {
    struct Case {
        const char* what;
        std::function<void(StyledText&)> edit;
        Runs runs;
    };
    // Ranges include their begin and exclude their end. For example, bold over [2, 6) cuts A at 2
    // and B at 6, and the old edge at 4 stays because the colours still differ, giving ends 2, 4,
    // 6 and 8. Inserting two characters of A at 4 moves A's end to 6 and B's to 10.
    const std::vector<Case> cases = {
        {"nothing done", [](StyledText&) {}, {{4, A}, {8, B}}},
        // Setting fields over a range.
        {"bold inside one run cuts it in three", [](StyledText& t) { t.formats.merge(1, 3, bold()); },
         {{1, A}, {3, withBold(A)}, {4, A}, {8, B}}},
        {"bold across the edge of two runs", [](StyledText& t) { t.formats.merge(2, 6, bold()); },
         {{2, A}, {4, withBold(A)}, {6, withBold(B)}, {8, B}}},
        {"bold over exactly one run", [](StyledText& t) { t.formats.merge(4, 8, bold()); },
         {{4, A}, {8, withBold(B)}}},
        {"the second run turned into the first joins them", [](StyledText& t) { t.formats.merge(4, 8, A); },
         {{8, A}}},
        {"the start of the second run turned into the first", [](StyledText& t) { t.formats.merge(4, 6, A); },
         {{6, A}, {8, B}}},
        {"the end of the first run turned into the second", [](StyledText& t) { t.formats.merge(3, 4, B); },
         {{3, A}, {8, B}}},
        {"a field it already has changes nothing", [](StyledText& t) { t.formats.merge(0, 4, A); },
         {{4, A}, {8, B}}},
        {"a range past the end is cut to the text", [](StyledText& t) { t.formats.merge(6, 99, bold()); },
         {{4, A}, {6, B}, {8, withBold(B)}}},
        {"an empty range changes nothing", [](StyledText& t) { t.formats.merge(3, 3, bold()); },
         {{4, A}, {8, B}}},
        // Inserting text.
        {"the first run's format at the edge grows the first run", [](StyledText& t) { t.insert(4, U"xx", A); },
         {{6, A}, {10, B}}},
        {"the second run's format at the edge grows the second run", [](StyledText& t) { t.insert(4, U"xx", B); },
         {{4, A}, {10, B}}},
        {"a new format at the edge stands between them", [](StyledText& t) { t.insert(4, U"x", C); },
         {{4, A}, {5, C}, {9, B}}},
        {"a new format inside a run cuts it", [](StyledText& t) { t.insert(2, U"x", C); },
         {{2, A}, {3, C}, {5, A}, {9, B}}},
        {"a run's own format inside it", [](StyledText& t) { t.insert(1, U"xyz", A); }, {{7, A}, {11, B}}},
        {"a new format at the start", [](StyledText& t) { t.insert(0, U"x", C); }, {{1, C}, {5, A}, {9, B}}},
        {"the last run's format at the end", [](StyledText& t) { t.insert(8, U"xx", B); }, {{4, A}, {10, B}}},
        {"a place past the end appends", [](StyledText& t) { t.insert(99, U"x", C); },
         {{4, A}, {8, B}, {9, C}}},
        {"no characters", [](StyledText& t) { t.insert(2, U"", C); }, {{4, A}, {8, B}}},
        // Erasing text.
        {"erasing across the edge", [](StyledText& t) { t.erase(3, 5); }, {{3, A}, {6, B}}},
        {"erasing the first run", [](StyledText& t) { t.erase(0, 4); }, {{4, B}}},
        {"erasing the last run", [](StyledText& t) { t.erase(4, 8); }, {{4, A}}},
        {"erasing inside a run", [](StyledText& t) { t.erase(5, 7); }, {{4, A}, {6, B}}},
        {"erasing everything", [](StyledText& t) { t.erase(0, 8); }, {}},
        {"erasing past the end", [](StyledText& t) { t.erase(2, 99); }, {{2, A}}},
        {"erasing the run between two of one format joins them",
         [](StyledText& t) {
             // After the insert the ends are A 2, C 4, A 6, B 10. Erasing all of C brings the two
             // parts of A together, and they must become one run ending at 4 again.
             t.insert(2, U"cc", C);
             t.erase(2, 4);
         },
         {{4, A}, {8, B}}},
        {"erasing part of the run between two of one format keeps three",
         [](StyledText& t) {
             // Here the ends are A 2, C 5, A 7, B 11. Erasing two characters leaves one C, which
             // still keeps the parts of A separate.
             t.insert(2, U"ccc", C);
             t.erase(2, 4);
         },
         {{2, A}, {3, C}, {5, A}, {9, B}}},
        // Appending.
        {"the last run's format grows it", [](StyledText& t) { t.append(U"bb", B); }, {{4, A}, {10, B}}},
        {"another text whose first run has the last run's format",
         [](StyledText& t) {
             // The run edges of the second text move by the length of the first. Its "b" joins the
             // existing B run, which grows from 8 to 9, and the two C characters end at 11.
             StyledText more;
             more.append(U"b", B);
             more.append(U"cc", C);
             t.append(more);
         },
         {{4, A}, {9, B}, {11, C}}},
    };
    for (const auto& c : cases) {
        // Each edit starts from a fresh text, so the cases do not depend on their order.
        StyledText t = twoRuns();
        c.edit(t);
        expectRuns(t, c.runs, c.what);
    }
}

TEST(FormatRuns, CharactersAndRangesReadTheFormatsOfTheirRuns) {
    StyledText t = twoRuns();
    t.insert(2, U"c", C);  // runs: A [0,2), C [2,3), A [3,5), B [5,9)
    // Positions 2, 3 and 5 are the first characters after a run's end. They must read the
    // following run, since an end does not belong to its own run.
    const std::vector<std::pair<size_t, TextFormat>> chars = {{0, A}, {1, A}, {2, C}, {3, A}, {4, A},
                                                              {5, B}, {8, B}};
    for (const auto& [at, expected] : chars) EXPECT_EQ(t.formats[at], expected) << "character " << at;

    // common() keeps just the fields on which the whole range agrees. [1, 4) covers A, C and A
    // again, so the font stays and the colour is left unset, while [3, 5) lies inside one run and
    // gives all of A.
    TextFormat arialOnly;
    arialOnly.font = "Arial";
    struct Range {
        size_t begin, end;
        TextFormat expected;
    };
    const std::vector<Range> ranges = {
        {0, 2, A},          {2, 3, C},          {3, 5, A}, {0, 1, A}, {6, 9, B},
        {1, 4, arialOnly},  {4, 6, arialOnly},  {0, 9, arialOnly},
    };
    for (const auto& r : ranges)
        EXPECT_EQ(t.formats.common(r.begin, r.end), r.expected) << "[" << r.begin << ", " << r.end << ")";
}

TEST(FormatRuns, SizesThatAreNotNumbersStillJoin) {
    TextFormat odd = A;
    // NaN is not equal to itself, so a plain comparison of sizes would see each piece as a new
    // format. The three appends of two characters must still give one run ending at 6, and merging
    // the same format over [1, 3) must not cut it.
    odd.size = std::nan("");
    StyledText t;
    for (int i = 0; i < 3; ++i) t.append(U"ab", odd);
    t.formats.merge(1, 3, odd);
    ASSERT_EQ(t.formats.runs().size(), 1u);
    EXPECT_EQ(t.formats.runs()[0].end, 6u);
    EXPECT_TRUE(std::isnan(*t.formats[5].size));
}

// A log field that only ever grows: its formats stay a few runs, and its layout a few styles.
TEST(FormatRuns, TwentyThousandAppendedLinesKeepTheirRunsFew) {
    TextField field;
    TextFormat info;
    info.font = "Arial";
    info.size = 10;
    info.color = 0x000000;
    TextFormat error = info;
    error.color = 0xFF0000;
    error.bold = true;
    field.setDefaultTextFormat(info);
    field.setMultiline(true);
    field.setWidth(570);
    field.setHeight(570);
    field.setText("Console");
    int errors = 0;
    for (int i = 0; i < 20000; ++i) {
        // Taken before the append so that the range given the error format covers the new line
        // break as well as the line's text.
        const int at = field.length();
        field.appendText("\nline " + std::to_string(i) + " of the log");
        if (i % 50 == 0) {
            field.setTextFormat(error, at, field.length());
            ++errors;
        }
        // Follows the end of the text as a console would, which asks for the line count again
        // after each append.
        field.setScrollV(field.maxScrollV());
    }
    // Every fiftieth line from 0 to 19950 is an error, which makes 400.
    ASSERT_EQ(errors, 400);
    // The first text, then each error line followed by the plain lines after it.
    const auto& runs = field.styledText().formats.runs();
    // One run for "Console" plus, for each of the 400 errors, one error run and one run of the 49
    // plain lines after it: 1 + 400 * 2 = 801. Text appended after an error line must therefore
    // take the default format and not the error's.
    ASSERT_EQ(runs.size(), 801u);
    EXPECT_EQ(runs[0].format, info);
    EXPECT_EQ(runs[1].format, error);
    EXPECT_EQ(runs[800].format, info);
    EXPECT_EQ(runs.back().end, static_cast<size_t>(field.length()));
    // Each append begins with a line break, so the 20000 lines are added to the first one.
    EXPECT_EQ(field.numLines(), 20001);
    // The plain and the error style, and the built-in format an empty paragraph would take.
    EXPECT_LE(field.layout().styles().size(), 3u);

    TextField plain;
    plain.setDefaultTextFormat(info);
    for (int i = 0; i < 20000; ++i) plain.appendText("line " + std::to_string(i) + "\n");
    // Every append uses the same default format, so each one extends the single run instead of
    // adding another.
    EXPECT_EQ(plain.styledText().formats.runs().size(), 1u);
    // Here the line break comes last, so the extra line is the empty one after the final break.
    EXPECT_EQ(plain.numLines(), 20001);
}

}  // namespace
}  // namespace rt
