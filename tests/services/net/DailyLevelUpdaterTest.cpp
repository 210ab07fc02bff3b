/*
 * Runs the daily-level updater against a scripted server and a temporary storage folder, and
 * checks what is left on disk, on the stage and in the trace. An update first fetches the list,
 * then the files whose stored ".md5" tag differs from the listed one, and stores a file with its
 * tag once the bytes match. The fixture points the service address at the server; start() begins
 * an update, and run() also pumps frames until it completes and its transfers end. The completion
 * counter is shared, so a test with several updates resets it. The last two tests use the file
 * loader and the progress screen without a network.
 */
#include "services/net/DailyLevelUpdater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Random.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/AtomicWriter.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/PumpFrames.h"
#include "tests/support/ScriptedServer.h"

namespace services {
namespace {

namespace fs = std::filesystem;

// Digests from the test suite of RFC 1321.
constexpr const char* kAbc = "abc";
constexpr const char* kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72";
constexpr const char* kDigest = "message digest";
constexpr const char* kDigestMd5 = "f96b697d7cb7938d525a2f31aaf161d0";

// The last part is the name given to start(). A file's address is this path followed by its listed
// name.
constexpr const char* kListPath = "/daily_level/murn/";

// An empty size leaves the attribute out altogether, which is a different case from a size of
// zero.
std::string entry(const std::string& name, const std::string& md5, const std::string& size = "") {
    return "<file name=\"" + name + "\" md5=\"" + md5 + "\"" + (size.empty() ? "" : " size=\"" + size + "\"") + "/>";
}
// Each list ends with an element that is not a "file". It must be skipped, or the request counts
// in the tests would be too high.
std::string list(const std::vector<std::string>& entries) {
    std::string xml = "<levels>";
    for (const auto& e : entries) xml += e;
    return xml + "<other name=\"ignored.xml\" md5=\"x\"/></levels>";
}

// The white columns of the bar's middle row, drawn into a picture wider than the bar.
int whiteWidth(const rt::Sprite& bar) {
    // The picture is 400 wide and the bar 288, so white drawn past the bar's end would be counted
    // too. Just opaque white counts, which leaves out the half-transparent backing.
    auto picture = rt::BitmapData::create(400, 40, true, 0);
    bar.graphics().render(*picture, rt::Matrix{});
    int white = 0;
    for (int x = 0; x < picture->width(); ++x) white += picture->getPixel32(x, 16) == 0xFFFFFFFF ? 1 : 0;
    return white;
}

class DailyLevelUpdaterTest : public ::testing::Test {
protected:
    // The two numbers end up as the query of the file addresses in the order of the list: the
    // first file fetched gets ?0.25, the second ?0.5.
    DailyLevelUpdaterTest() : random({0.25, 0.5}) {
        useAddress(server.base());
        // The store shares the writer with the fixture, so a hook set on the writer later acts on
        // the updater's own writes.
        files = std::make_shared<rt::FileStore>(storage.path(), writer);
    }
    ~DailyLevelUpdaterTest() override {
        // The addresses are static and would otherwise still name this test's server when the next
        // test runs.
        qvgamewrapper::ServiceAddresses::reset();
    }
    static void useAddress(const std::string& base) {
        EXPECT_TRUE(qvgamewrapper::ServiceAddresses::load("<application><services><gameData>" + base +
                                                          "</gameData></services></application>"));
    }
    // Starts an update of "murn" and runs frames until it has completed.
    std::shared_ptr<DailyLevelUpdater> run(std::function<void()> onComplete = nullptr) {
        // Pumps until the first completion and then settles, so a second completion would show up
        // in the counter when the caller checks it.
        auto updater = start(std::move(onComplete));
        EXPECT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return completions > 0; }));
        settle();
        return updater;
    }
    std::shared_ptr<DailyLevelUpdater> start(std::function<void()> onComplete = nullptr) {
        return DailyLevelUpdater::start(*stage, "murn", [this, onComplete] {
            // Counted before the callback runs, so a callback that throws has still been counted.
            ++completions;
            if (onComplete) onComplete();
        }, {files, &random});
    }
    // Waits for the open transfers to end and then gives their last events a few frames. Checks
    // that nothing more happened mean little before this.
    void settle() {
        rt::test::pumpUntil(runtime.loop, [&] { return client.activeCount() == 0; });
        for (int i = 0; i < 3; ++i) runtime.loop.runFrame();
    }
    void put(const std::string& name, const std::string& text) {
        // The name may contain a folder, which has to exist before the file can be written.
        fs::create_directories((storage.path() / name).parent_path());
        storage.write(name, text);
    }
    std::optional<std::string> stored(const std::string& name) const {
        // A missing file gives nullopt, which keeps it apart from a file that exists but is empty.
        if (!fs::exists(storage.path() / name)) return std::nullopt;
        return storage.read(name);
    }

    // Declared first and so destroyed last: the client inside the runtime is gone before the
    // server stops.
    rt::test::ScriptedServer server;
    testing::TempStorage storage;
    testing::NetworkRuntime runtime;
    // Refers into the runtime, so it has to be declared after it.
    rt::HttpClient& client = runtime.client;
    rt::SequenceRandom random;
    std::shared_ptr<rt::AtomicWriter> writer = std::make_shared<rt::AtomicWriter>();
    std::shared_ptr<rt::FileStore> files;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    int completions = 0;
};

TEST_F(DailyLevelUpdaterTest, MatchingTagsFetchNothingAndEndAtOnce) {
    // The text "old a" does not have the digest in its tag. Nothing is fetched all the same,
    // because the tag file is compared and not the stored bytes.
    put("a.xml", "old a");
    put("a.xml.md5", kAbcMd5);
    put("b.xml", "old b");
    // A tag need not be a digest, as it is compared as text. The listed size of 99 does not matter
    // either, although the stored file has 5 bytes.
    put("b.xml.md5", "v7");
    server.reply(kListPath, list({entry("a.xml", kAbcMd5), entry("b.xml", "v7", "99")}));
    rt::TraceCapture trace;
    auto updater = start();
    EXPECT_EQ(stage->numChildren(), 1);  // the screen shows until the list is in
    ASSERT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return completions > 0; }));
    settle();
    EXPECT_EQ(completions, 1);
    // The list itself is the one request.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(stored("a.xml"), "old a");
    EXPECT_EQ(stored("b.xml"), "old b");
    EXPECT_TRUE(trace.contains("[DailyUpdater] No updates"));
    EXPECT_TRUE(updater->ended());
}

TEST_F(DailyLevelUpdaterTest, EachFileEndsAsItsBytesAndTheServiceDecide) {
    struct Case {
        const char* name;
        std::string listed;      // the md5 attribute
        std::string served;      // the bytes the service sends
        int status;
        std::optional<std::string> fileAfter;
        std::optional<std::string> tagAfter;
    };
    // The second row shows that the checksum test ignores letter case while the tag is stored as
    // the list wrote it. In the last two rows neither a file nor a tag may appear.
    const std::vector<Case> cases = {
        {"tag missing", kAbcMd5, kAbc, 200, kAbc, kAbcMd5},
        {"tag in upper case", "900150983CD24FB0D6963F7D28E17F72", kAbc, 200, kAbc, "900150983CD24FB0D6963F7D28E17F72"},
        {"bytes differ", kAbcMd5, "abd", 200, std::nullopt, std::nullopt},
        {"not found", kAbcMd5, kAbc, 404, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        // Each case starts with nothing stored. A copy left by the case before would otherwise be
        // found in the rows that expect no file.
        fs::remove(storage.path() / "lvl.xml");
        fs::remove(storage.path() / "lvl.xml.md5");
        server.reply(kListPath, list({entry("lvl.xml", c.listed)}));
        server.reply("/daily_level/murn/lvl.xml", c.served, c.status);
        // A new capture for each case keeps an error line of one case out of the checks of the
        // next.
        rt::TraceCapture trace;
        run();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(stored("lvl.xml"), c.fileAfter);
        EXPECT_EQ(stored("lvl.xml.md5"), c.tagAfter);
        if (c.served == "abd") {
            EXPECT_TRUE(trace.contains("[DailyUpdater] Checksum mismatch lvl.xml"));
        }
        // Bytes that are not what the list promised are bad input; a missing file is not.
        EXPECT_EQ(trace.errorText().find("lvl.xml does not match its checksum") != std::string::npos, c.served == "abd");
    }
}

TEST_F(DailyLevelUpdaterTest, AFailingFileKeepsItsOldCopyWhileTheOthersComplete) {
    put("good.xml", "old good");
    put("good.xml.md5", "old");
    put("bad.xml", "old bad");
    put("bad.xml.md5", "old");
    put("wrong.xml", "old wrong");
    put("wrong.xml.md5", "old");
    // One file succeeds, one is not found and one arrives with the wrong bytes, all in the same
    // update.
    server.reply(kListPath, list({entry("good.xml", kDigestMd5), entry("bad.xml", kAbcMd5), entry("wrong.xml", kAbcMd5)}));
    server.reply("/daily_level/murn/good.xml", kDigest);
    server.reply("/daily_level/murn/bad.xml", "gone", 404);
    server.reply("/daily_level/murn/wrong.xml", "not abc");
    run();
    // The update completes once for the whole list, failures included, and not once for each file.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stored("good.xml"), kDigest);
    EXPECT_EQ(stored("good.xml.md5"), kDigestMd5);
    EXPECT_EQ(stored("bad.xml"), "old bad");
    // The old tag stays with the old file. It still differs from the list, so a later update would
    // ask for this file again.
    EXPECT_EQ(stored("bad.xml.md5"), "old");
    EXPECT_EQ(stored("wrong.xml"), "old wrong");
    EXPECT_EQ(stored("wrong.xml.md5"), "old");
}

TEST_F(DailyLevelUpdaterTest, NamesThatLeaveTheStorageFolderAreRefusedAndTheRestGoOn) {
    // A sibling of the storage folder with a real file in it, so that the "../" name below leads
    // to something that could be overwritten.
    const fs::path outside = storage.path().parent_path() / (storage.path().filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "x") << "keep";
    // A name through this link has no ".." in it; just following the link shows that it leaves the
    // folder.
    fs::create_directory_symlink(outside, storage.path() / "link");
    const std::string escape = "../" + outside.filename().string() + "/x";
    // Five names to refuse: one that climbs out, an absolute one, one that climbs out through an
    // inner folder, an empty one and one through the link. The sixth is good and must still be
    // fetched.
    server.reply(kListPath, list({entry(escape, kAbcMd5), entry("/x", kAbcMd5), entry("a/../../x", kAbcMd5),
                                  entry("", kAbcMd5), entry("link/x", kAbcMd5), entry("ok.xml", kAbcMd5)}));
    server.reply("/daily_level/murn/ok.xml", kAbc);
    rt::TraceCapture trace;
    run();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stored("ok.xml"), kAbc);
    auto requested = server.requests();
    ASSERT_EQ(requested.size(), 2u);  // the list and ok.xml only
    EXPECT_EQ(requested[1].path, "/daily_level/murn/ok.xml");
    // Nothing written or deleted anywhere else.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(outside)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"x"}));
    std::ifstream in(outside / "x");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "keep");
    // A refused name must not leave a tag file behind either.
    EXPECT_FALSE(fs::exists(storage.path().parent_path() / "x.md5"));
    EXPECT_FALSE(fs::exists("/x.md5"));
    // Counts the trace lines by searching on from just past the last hit. There is one line for
    // each refused name, while the error output sums them up in a single line.
    size_t refused = 0;
    for (size_t at = trace.traceText().find("[DailyUpdater] Refused file name"); at != std::string::npos;
         at = trace.traceText().find("[DailyUpdater] Refused file name", at + 1))
        ++refused;
    EXPECT_EQ(refused, 5u);
    EXPECT_NE(trace.errorText().find("names 5 file(s) that may not be stored"), std::string::npos) << trace.errorText();
    // This folder lies beside the temporary storage and not inside it, so it has to be removed
    // separately.
    fs::remove_all(outside);
}

TEST_F(DailyLevelUpdaterTest, ANameWithAFolderIsStoredInThatSubfolderWithItsAddressEncoded) {
    server.reply(kListPath, list({entry("sub/lvl.xml", kAbcMd5), entry("day 2/a+b.xml", kDigestMd5)}));
    server.reply("/daily_level/murn/sub/lvl.xml", kAbc);
    // The reply is set under the decoded path, while the request's target, checked below, keeps
    // the encoded form.
    server.reply("/daily_level/murn/day 2/a+b.xml", kDigest);
    run();
    EXPECT_EQ(stored("sub/lvl.xml"), kAbc);
    EXPECT_EQ(stored("sub/lvl.xml.md5"), kAbcMd5);
    EXPECT_EQ(stored("day 2/a+b.xml"), kDigest);
    std::vector<std::string> targets;
    for (const auto& r : server.requests()) targets.push_back(r.target);
    ASSERT_EQ(targets.size(), 3u);
    // The two downloads may arrive in either order, so the targets after the list are sorted;
    // "day" then comes before "sub".
    std::sort(targets.begin() + 1, targets.end());
    // The space becomes %20 and the plus sign %2B, while the slash between folder and file stays.
    // The query is 0.5 because this file is second in the list, whatever its place after sorting.
    EXPECT_EQ(targets[1], "/daily_level/murn/day%202/a%2Bb.xml?0.5");
    EXPECT_EQ(targets[2], "/daily_level/murn/sub/lvl.xml?0.25");
}

TEST_F(DailyLevelUpdaterTest, AListThatFailsEndsWithNothingWritten) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        // When set, the update is pointed at an address that refuses connections, so the body and
        // status of that row play no part.
        bool refused;
    };
    const std::vector<Case> cases = {
        {"not XML", "<levels><file name=", 200, false},
        {"I/O error", "", 500, false},
        {"refused connection", "", 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        useAddress(c.refused ? rt::test::ScriptedServer::refusedBase() : server.base());
        server.reply(kListPath, c.body, c.status);
        rt::TraceCapture trace;
        run();
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(trace.contains("[DailyUpdater] XML Load error"));
        // Only a reply that is not XML is bad input worth a line on the error output.
        EXPECT_EQ(trace.errorText().find("is not well-formed XML") != std::string::npos, std::string(c.name) == "not XML");
        EXPECT_EQ(stage->numChildren(), 0);
        // An empty folder also rules out tag files and leftover temporary files.
        EXPECT_TRUE(fs::is_empty(storage.path()));
    }
}

// A list that never answers does not hold the screen for ever: the request's time-out ends it
// as a list error, and skip works before that.
TEST_F(DailyLevelUpdaterTest, AListThatNeverAnswersEndsAtTheTimeOutOrOnSkip) {
    // Short time-outs let the first update end by itself while the test pumps frames.
    client.setTimeouts({200, 300});
    // The server takes the request but holds back the answer until release().
    server.hold(kListPath);
    rt::TraceCapture trace;
    start();
    ASSERT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return completions > 0; }));
    EXPECT_TRUE(trace.contains("[DailyUpdater] XML Load error"));
    EXPECT_EQ(stage->numChildren(), 0);

    completions = 0;
    auto updater = start();
    // Two requests, because the first update's one is counted as well. The skip then falls while
    // the second is waiting for its answer.
    ASSERT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return server.requestsTo(kListPath).size() == 2; }));
    rt::Event click(rt::MouseEvent::CLICK);
    updater->ui()->skipButton()->dispatchEvent(click);
    // No frame has run since the click, so the skip completes the update inside the event itself.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stage->numChildren(), 0);
    for (int i = 0; i < 5; ++i) runtime.loop.runFrame();
    EXPECT_EQ(completions, 1);
    // Letting the held answer go after the skip must not complete the update a second time.
    server.release(kListPath);
    settle();
    EXPECT_EQ(completions, 1);
}

TEST_F(DailyLevelUpdaterTest, SkipEndsAtOnceAndLaterRepliesAreIgnored) {
    server.reply(kListPath, list({entry("slow.xml", kAbcMd5), entry("quick.xml", kDigestMd5)}));
    server.reply("/daily_level/murn/slow.xml", kAbc);
    server.reply("/daily_level/murn/quick.xml", kDigest);
    server.hold("/daily_level/murn/slow.xml");
    auto updater = start();
    ASSERT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return server.requestsTo("/daily_level/murn/slow.xml").size() == 1; }));
    // Waits for quick.xml to be stored while slow.xml is still held, so the skip falls between a
    // finished download and an open one.
    ASSERT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return stored("quick.xml.md5").has_value(); }));
    ASSERT_TRUE(updater->ui());
    rt::Event click(rt::MouseEvent::CLICK);
    updater->ui()->skipButton()->dispatchEvent(click);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stage->numChildren(), 0);
    server.release("/daily_level/murn/slow.xml");
    // Gives the released answer many frames in which to arrive; it must then neither write
    // slow.xml nor complete the update again.
    for (int i = 0; i < 200; ++i) runtime.loop.runFrame();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(stored("slow.xml").has_value());
    EXPECT_FALSE(stored("slow.xml.md5").has_value());
    EXPECT_EQ(stored("quick.xml.md5"), kDigestMd5);  // it had completed before the skip
}

TEST_F(DailyLevelUpdaterTest, AWriteStoppedBeforeItsRenameKeepsTheOldFileAndTag) {
    // The first round stops the rename of the level file, the second that of its tag. Either way
    // both old files must remain, so a new file never stands beside an old tag or the other way
    // round.
    for (const char* stoppedAt : {"lvl.xml.tmp-", "lvl.xml.md5.tmp-"}) {
        SCOPED_TRACE(stoppedAt);
        completions = 0;
        put("lvl.xml", "old level");
        put("lvl.xml.md5", "old");
        const std::string stop = stoppedAt;
        // Returning false stops the rename. The text is captured by value because the hook stays
        // on the writer after this round of the loop.
        writer->beforeRename = [stop](const fs::path& temporary) {
            const std::string name = temporary.filename().string();
            // Compares from position 1, past the temporary name's first character. "lvl.xml.tmp-"
            // does not match the tag's temporary file, which goes on with ".md5" at that point.
            return name.compare(1, stop.size(), stop) != 0;
        };
        server.reply(kListPath, list({entry("lvl.xml", kAbcMd5)}));
        server.reply("/daily_level/murn/lvl.xml", kAbc);
        rt::TraceCapture trace;
        run();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(stored("lvl.xml"), "old level");
        EXPECT_EQ(stored("lvl.xml.md5"), "old");
        EXPECT_NE(trace.errorText().find("could not be written"), std::string::npos) << trace.errorText();
    }
    writer->beforeRename = nullptr;
}

// Entries past the budget are not read: the one after the 5,000th is never fetched.
TEST_F(DailyLevelUpdaterTest, EntriesPastTheListBudgetAreLeftOut) {
    std::vector<std::string> entries;
    // An empty tag matches a missing tag file, so these need nothing fetched.
    for (int i = 0; i < 5000; ++i) entries.push_back(entry("f" + std::to_string(i) + ".xml", ""));
    entries.push_back(entry("late.xml", kAbcMd5));
    server.reply(kListPath, list(entries));
    // The file could be served, so its absence below comes from the budget and not from a failed
    // download.
    server.reply("/daily_level/murn/late.xml", kAbc);
    rt::TraceCapture trace;
    run();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(stored("late.xml").has_value());
    EXPECT_TRUE(trace.contains("[DailyUpdater] No updates"));
    // The cut is reported on the error output, although the update otherwise ends as if there were
    // no updates.
    EXPECT_NE(trace.errorText().find("has more than 5000 files"), std::string::npos) << trace.errorText();
}

TEST_F(DailyLevelUpdaterTest, ACompletionThatThrowsIsSwallowed) {
    // A list without a single "file" element is valid and completes like one with nothing new.
    server.reply(kListPath, list({}));
    EXPECT_NO_THROW(run([] { throw std::runtime_error("picker failed"); }));
    EXPECT_EQ(completions, 1);
}

TEST_F(DailyLevelUpdaterTest, TheBarShowsTheMeanProgressOfTheLoaders) {
    server.reply(kListPath, list({entry("one.xml", kAbcMd5), entry("two.xml", kDigestMd5)}));
    // Both answers are held back, so the loaders stand at zero and move just by the numbers
    // reported by hand below.
    server.hold("/daily_level/murn/one.xml");
    server.hold("/daily_level/murn/two.xml");
    auto updater = start();
    ASSERT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return updater->loading().size() == 2; }));
    ASSERT_TRUE(updater->ui());
    EXPECT_EQ(whiteWidth(*updater->ui()->progressBar()), 0);
    updater->loading()[0]->reportProgress(40, 40);
    updater->loading()[1]->reportProgress(50, 100);
    updater->updateProgress();
    // The loaders stand at 40/40 = 1 and 50/100 = 0.5. Their mean is 0.75, and 0.75 of the bar's
    // 288 columns is 216.
    EXPECT_EQ(whiteWidth(*updater->ui()->progressBar()), 216);
    EXPECT_EQ(updater->ui()->progressBar()->x(), 117);
    EXPECT_EQ(updater->ui()->progressBar()->y(), 753);
    EXPECT_EQ(updater->ui()->skipButton()->x(), 415);
    EXPECT_EQ(updater->ui()->skipButton()->y(), 748);
    // Progress reported as full does not finish a file; the update goes on until the held answers
    // have arrived.
    EXPECT_EQ(completions, 0);
    server.release("/daily_level/murn/one.xml");
    server.release("/daily_level/murn/two.xml");
    EXPECT_TRUE(rt::test::pumpUntil(runtime.loop, [&] { return completions == 1; }));
    settle();
}

TEST(DailyLevelFileLoader, ProgressFromTheTotalOrElseTheListedSize) {
    struct Case {
        int size;
        double loaded, total;
        double progress;
    };
    // In the last row 30 of 120 gives 0.25; dividing by the listed size of 100 would give 0.3. The
    // third row may pass 1 here because the bar does its own limiting when it is drawn.
    const std::vector<Case> cases = {
        {0, 50, 0, 0},        // no length, no size: stays until done
        {100, 50, 0, 0.5},    // no length: the listed size
        {100, 150, 0, 1.5},   // more than listed: not capped
        {100, 30, 120, 0.25}, // a length wins over the size
    };
    // The loaders here are never started, so nothing is written to this folder.
    auto storage = std::make_shared<rt::FileStore>(std::filesystem::temp_directory_path());
    for (const auto& c : cases) {
        DailyLevelFileLoader loader("f", "t", c.size, storage);
        loader.reportProgress(c.loaded, c.total);
        EXPECT_DOUBLE_EQ(loader.progress(), c.progress) << c.size << " " << c.loaded << " " << c.total;
    }
}

TEST(DailyLevelUpdaterUI, TheBarIsDrawnWithinItsWidth) {
    auto ui = DailyLevelUpdaterUI::create();
    // The full bar is 288 columns, so 0.5 gives 144. Values outside 0 to 1 are held to the ends:
    // 1.5 draws 288 columns and -0.5 none.
    const std::vector<std::pair<double, int>> rows = {{0, 0}, {0.5, 144}, {1, 288}, {1.5, 288}, {-0.5, 0}};
    for (const auto& [p, white] : rows) {
        ui->setProgress(p);
        EXPECT_EQ(whiteWidth(*ui->progressBar()), white) << p;
    }
    // Beside the white part, the rest of the bar is the dark backing.
    ui->setProgress(0.5);
    auto picture = rt::BitmapData::create(400, 40, true, 0);
    ui->progressBar()->graphics().render(*picture, rt::Matrix{});
    // Column 200 lies past the 144 white ones but inside the 288 of the bar, so the backing shows:
    // 0.8 of 255 is 204. Column 300 is past the bar and stays transparent.
    EXPECT_EQ(picture->getPixel32(200, 16) >> 24, 204u);  // alpha 0.8
    EXPECT_EQ(picture->getPixel32(300, 16), 0u);
    auto stage = std::make_shared<rt::Stage>();
    stage->addChild(ui);
    // Takes the screen off the stage and lets its children go. The object itself lives on through
    // the test's pointer, but progressBar() gives null from now on.
    ui->destroy();
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(ui->numChildren(), 0);
    EXPECT_EQ(ui->progressBar(), nullptr);
}

}  // namespace
}  // namespace services
