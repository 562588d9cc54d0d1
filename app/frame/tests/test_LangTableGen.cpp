// The build-time generator of the language table: faults in the data file stop the build with the
// line at fault; good data comes out byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cctype>

namespace {

// Holds what one generator run left behind: its exit code, its standard error as text, and the
// bytes of the output file. `output` stays empty when no output file could be opened.
struct GenRun {
    int exitCode = -1;
    QString errors;
    QByteArray output;
};

// Writes the data to strings.txt in a fresh temporary directory and runs the generator with the
// input and output paths as its two arguments. It waits up to 30 seconds, then reads out.cpp if
// the generator wrote it. Everything is read before returning because the directory is removed
// when `dir` goes out of scope.
GenRun generate(const QByteArray& data) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("strings.txt"));
    const QString out = dir.filePath(QStringLiteral("out.cpp"));
    QFile file(in);
    // EXPECT rather than ASSERT: gtest's fatal assertions can only be used in functions returning
    // void, so a failure is recorded and the run goes on.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    QProcess gen;
    gen.start(QStringLiteral(TARNWICK_LANGTABLEGEN), {in, out});
    EXPECT_TRUE(gen.waitForFinished(30000));
    // Standard error is decoded as UTF-8 so the bad-data test can search it with
    // QString::contains.
    GenRun run{gen.exitCode(), QString::fromUtf8(gen.readAllStandardError()), {}};
    // An output file that was never created fails to open and leaves `output` empty; the bad-data
    // test relies on exactly this.
    QFile result(out);
    if (result.open(QIODevice::ReadOnly))
        run.output = result.readAll();
    return run;
}

// One faulty data file: `what` names the case and its test, `data` is the file's content, and
// `message` is a piece that must appear in the generator's standard error.
struct BadCase {
    const char* what;
    const char* data;
    const char* message;
};

// gtest calls this to print a parameter; only the case name is printed, not the raw bytes of the
// data.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

class LangTableGenBadData : public ::testing::TestWithParam<BadCase> {};

// Every fault must give a nonzero exit, the expected message (which carries the file name and line
// where given, as in "strings.txt:1:"), and no output file.
TEST_P(LangTableGenBadData, StopsWithTheLineAtFault) {
    const BadCase& c = GetParam();
    const GenRun run = generate(c.data);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << run.errors.toStdString();
    EXPECT_TRUE(run.output.isEmpty()) << "no half-written table is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LangTableGenBadData,
    ::testing::Values(
        BadCase{"row past the messages", "216 en \"x\"\n216 ar \"y\"\n", "strings.txt:1: row 216"},
        BadCase{"message in one language only", "212 ar \"y\"\n", "row 212 is listed in one language only"},
        BadCase{"row twice", "1 en \"a\"\n1 ar \"b\"\n1 en \"c\"\n", ":3: row 1 en is listed twice"},
        BadCase{"one language only", "0 en \"a\"\n", "row 0 is listed in one language only"},
        BadCase{"unknown language", "0 fr \"a\"\n", ":1: language"},
        BadCase{"unknown escape", "0 en \"a\\t\"\n0 ar \"b\"\n", ":1: unknown escape"},
        BadCase{"no closing quote", "0 en \"a\n0 ar \"b\"\n", ":1: text without its closing quote"},
        BadCase{"bad UTF-8", "0 en \"a\"\n0 ar \"\xD8\"\n", ":2: the line is not valid UTF-8"},
        BadCase{"overlong UTF-8", "0 en \"\xC0\xAF\"\n0 ar \"b\"\n", ":1: the line is not valid UTF-8"},
        BadCase{"stray continuation", "\"a\"\n", ":1: continuation line"},
        BadCase{"text after the quote", "0 en \"a\" b\n0 ar \"b\"\n", ":1: unexpected characters"},
        BadCase{"CR line ends", "0 en \"a\"\r\n0 ar \"b\"\r\n", ":1: CR in the data file"}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in test names, so every other
        // character becomes '_': "row past the messages" becomes "row_past_the_messages".
        std::string name = info.param.what;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(LangTableGen, WritesEveryByteAsData) {
    // Continuations join, escapes decode, Arabic bytes and blanks pass through unchanged.
    const GenRun run = generate(
        "# comment\n"
        "23 en \"a\\r\\n\"\n"
        "      \" \\\"q\\\" \\\\ ?? \"\n"
        "23 ar \"\xD9\x85\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains("\"a\\015\\012 \\042q\\042 \\134 \\077\\077 \"sv,  // en 23"));
    // The Arabic bytes 0xD9 0x85 are written as the octal escapes 331 and 205.
    EXPECT_TRUE(run.output.contains("\"\\331\\205\"sv,  // ar 23"));
    // Rows missing from the data are still written, as empty texts: the first English row, the
    // last table row and the last message row.
    EXPECT_TRUE(run.output.contains("\"\"sv,  // en 0"));
    EXPECT_TRUE(run.output.contains("\"\"sv,  // ar 210"));
    EXPECT_TRUE(run.output.contains("\"\"sv,  // ar 215"));
    // The table's 422 texts, then the messages' 10 in an array of their own.
    EXPECT_EQ(run.output.count("sv,  //"), 432);
    // The table ends with ar 210 before kMessageTexts appears; the messages start with en 211
    // after it.
    EXPECT_LT(run.output.indexOf("// ar 210"), run.output.indexOf("kMessageTexts"));
    EXPECT_GT(run.output.indexOf("// en 211"), run.output.indexOf("kMessageTexts"));
}

}  // namespace
