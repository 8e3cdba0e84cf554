/*
 * Tests the AudioEngine wrapper around the loaded audio library, using tone files that a shared
 * TestAudio generates and serves on demand. Each fixture test starts the engine with init(0) in
 * SetUp and opens a piece either by its local URL or by its file path through open(). Lengths and
 * positions are counted in bytes of decoded 16-bit samples, so a frame takes 2 × channels bytes.
 * Other tests cover seeking, pausing, reaching the end, in-memory bytes, error codes, the refusal
 * of non-web addresses, and whether repeated open and close cycles leave threads or descriptors
 * behind.
 */
#include "bass/bass_exports.h"
#include "music/audio_engine.h"
#include "support/poll.h"
#include "support/test_audio.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// An MP3 and an Ogg Vorbis piece of different rates and channel counts.
const AudioSpec mp3_piece{"tone.mp3", 2.0, 44100, 2};
// This piece is mono at 22050 Hz, so its frame is 2 bytes and its byte rate is a quarter of the
// MP3's. The length checks therefore exercise a second block size and rate.
const AudioSpec ogg_piece{"tone.ogg", 2.0, 22050, 1};
// 25 s of 40 kHz stereo: exactly 4,000,000 bytes.
const AudioSpec four_million{"four_million.ogg", 25.0, 40000, 2};
// At 0.3 s, playing this piece to its end takes only a moment.
const AudioSpec short_piece{"short.ogg", 0.3, 44100, 2};

// Every test derived from this fixture, including the parameterised format tests, starts with a
// running engine. An ASSERT that fails in SetUp stops that test before any stream is opened.
class AudioLibraryTest : public ::testing::Test
{
protected:
    // An engine that cannot start ends the test here, so a missing library does not turn into a
    // string of failures on zero handles.
    void SetUp() override { ASSERT_TRUE(engine.init(0)); }

    // Makes the piece's file on every call, then opens either its URL or its path. It returns the
    // library's handle, and 0 when the open fails.
    std::uint32_t open(const AudioSpec& spec, bool over_http)
    {
        const std::string path = audio.make(spec);
        return over_http ? engine.open_stream(audio.url(spec.name)) : engine.open_file(path);
    }

    // Counts the entries of a /proc directory. The leak test uses /proc/self/task for threads and
    // /proc/self/fd for open descriptors.
    std::size_t count_entries(const char* folder)
    {
        const std::filesystem::directory_iterator entries(folder);
        return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
    }

    // This member is static, so every test of the fixture and of AudioFormatTest shares one
    // TestAudio, together with the files and URLs it makes.
    static TestAudio audio;
    AudioEngine engine{audio_library_path()};
};

TestAudio AudioLibraryTest::audio;

struct Source
{
    AudioSpec spec;
    bool over_http;
};

class AudioFormatTest : public AudioLibraryTest, public ::testing::WithParamInterface<Source>
{};

// Expected length is whole seconds × rate frames times the frame size. For the stereo MP3: 2.0 ×
// 44100 = 88200 frames × 4 bytes = 352800 bytes. For the mono Ogg: 44100 frames × 2 = 88200 bytes.
// The tolerance is 0.06 s of audio in bytes.
TEST_P(AudioFormatTest, LengthAndPositionAreBytesOfTheDecodedFormat)
{
    const Source source = GetParam();
    const std::uint32_t stream = open(source.spec, source.over_http);
    ASSERT_NE(stream, 0u) << engine.error_code();
    const long long block = 2LL * source.spec.channels;
    const auto length = static_cast<long long>(engine.length(stream));
    const long long expected =
        static_cast<long long>(source.spec.seconds * source.spec.rate) * block;
    // An MP3 keeps up to two frames of encoder padding.
    EXPECT_NEAR(static_cast<double>(length), static_cast<double>(expected),
                0.06 * static_cast<double>(source.spec.bytes_per_second()));
    // The length must be a whole number of frames. A remainder would mean the engine counts bytes
    // that are not complete samples.
    EXPECT_EQ(length % block, 0);
    // seconds() turns a byte count into time at the decoded byte rate, so the full length converts
    // to length ÷ byte rate within 1e-9 s.
    EXPECT_NEAR(engine.seconds(stream, static_cast<std::uint64_t>(length)),
                static_cast<double>(length) / static_cast<double>(source.spec.bytes_per_second()),
                1e-9);
    // A freshly opened stream sits at byte 0 and stays stopped until play is called.
    EXPECT_EQ(engine.position(stream), 0u);
    EXPECT_EQ(engine.is_active(stream), bass::active_stopped);
    EXPECT_TRUE(engine.close_stream(stream));
}

// Each format is opened both over HTTP and from its file, so the two ways of opening must agree on
// length and position.
INSTANTIATE_TEST_SUITE_P(Sources, AudioFormatTest,
                         ::testing::Values(Source{mp3_piece, true}, Source{mp3_piece, false},
                                           Source{ogg_piece, true}, Source{ogg_piece, false}));

// 50% of 4,000,000 is 2,000,000, a whole number of 4-byte stereo frames. The seek therefore needs
// no rounding and must land exactly on it.
TEST_F(AudioLibraryTest, SeekToHalfOfFourMillionBytesLandsAtTwoMillion)
{
    const std::uint32_t stream = open(four_million, true);
    ASSERT_NE(stream, 0u);
    ASSERT_EQ(engine.length(stream), 4'000'000u);
    ASSERT_TRUE(engine.seek(stream, engine.length(stream) * 50 / 100));
    EXPECT_EQ(engine.position(stream), 2'000'000u);
    engine.close_stream(stream);
}

TEST_F(AudioLibraryTest, PauseAndResumeContinueFromTheSamePosition)
{
    const std::uint32_t stream = open(four_million, true);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(engine.seek(stream, 1'000'000));
    ASSERT_TRUE(engine.play(stream));
    // Waits until playback has actually advanced past the seek point before the state is checked.
    ASSERT_TRUE(poll_until([&] { return engine.position(stream) > 1'000'000; }));
    EXPECT_EQ(engine.is_active(stream), bass::active_playing);

    ASSERT_TRUE(engine.pause(stream));
    EXPECT_EQ(engine.is_active(stream), bass::active_paused);
    const std::uint64_t paused_at = engine.position(stream);
    EXPECT_GT(paused_at, 0u);

    // Resuming with play(stream, false) must continue from the paused byte. paused_at is past
    // 1,000,000, so a restart from 0 would fail the EXPECT_GT below.
    ASSERT_TRUE(engine.play(stream, false));
    ASSERT_TRUE(poll_until([&] { return engine.position(stream) != paused_at; }));
    EXPECT_GT(engine.position(stream), paused_at);
    engine.close_stream(stream);
}

TEST_F(AudioLibraryTest, TheEndOfAPieceLeavesItInactive)
{
    const std::uint32_t stream = open(short_piece, false);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(engine.play(stream));
    // A piece that plays to its end reports stopped, with its position equal to its full length.
    ASSERT_TRUE(poll_until([&] { return engine.is_active(stream) == bass::active_stopped; }));
    EXPECT_EQ(engine.position(stream), engine.length(stream));
    engine.close_stream(stream);
}

TEST_F(AudioLibraryTest, BytesInMemoryPlayLikeTheirFile)
{
    const std::string path = audio.make(ogg_piece);
    // from_file is opened before from_memory, so last_stream() naming from_memory shows that the
    // engine tracks the most recent successful open.
    const std::uint32_t from_file = engine.open_file(path);
    std::ifstream in(path, std::ios::binary);
    // The whole file is read into a string and handed to open_stream_bytes, which must report the
    // same length as the file.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::uint32_t from_memory = engine.open_stream_bytes(bytes);
    ASSERT_NE(from_memory, 0u) << engine.error_code();
    EXPECT_EQ(engine.length(from_memory), engine.length(from_file));
    EXPECT_EQ(engine.last_stream(), from_memory);
    engine.close_stream(from_file);
    engine.close_stream(from_memory);
}

struct Failure
{
    const char* name;
    std::string address;
    int error;
};

TEST_F(AudioLibraryTest, FailuresHaveTheirOwnErrorCodes)
{
    audio.put("notes.ogg", "These are words, not sound.\n");
    const std::vector<Failure> failures = {
        {"missing piece", audio.url("missing.ogg"), bass::error_file_open},
        {"closed port", "http://127.0.0.1:1/tone.ogg", bass::error_file_open},
        {"not audio", audio.url("notes.ogg"), bass::error_format},
    };
    for (const Failure& failure : failures) {
        EXPECT_EQ(engine.open_stream(failure.address), 0u) << failure.name;
        EXPECT_EQ(engine.error_code(), failure.error) << failure.name;
    }
    EXPECT_FALSE(engine.play(12345));
    EXPECT_EQ(engine.error_code(), bass::error_handle);
}

// Whoever chose the address (a music service answers with it), the engine hands only http and
// https addresses to the library: a local path, even of a playable file, opens nothing.
TEST_F(AudioLibraryTest, TheEngineOpensOnlyWebAddresses)
{
    const std::string path = audio.make(ogg_piece);
    // Refused addresses are a bare path, a file URL, another scheme, an http URL with an empty
    // host, and ftp. last_stream() staying 0 shows that no stream was created for any of them.
    const std::string refused[] = {path, "file://" + path, "fdclose://0", "http:///" + path,
                                   "ftp://127.0.0.1/tone.ogg"};
    for (const std::string& address : refused) {
        EXPECT_EQ(engine.open_stream(address), 0u) << address;
        EXPECT_EQ(engine.last_stream(), 0u) << address;
    }
}

// The library's own address entry refuses everything but web addresses too, with its error code.
TEST_F(AudioLibraryTest, TheLibraryOpensOnlyWebAddressesByAddress)
{
    // Loads the library directly with dlopen and finds the two entries by name, so this test
    // bypasses AudioEngine.
    void* library = dlopen(audio_library_path().c_str(), RTLD_NOW);
    ASSERT_NE(library, nullptr);
    const auto create =
        reinterpret_cast<bass::StreamCreateUrlFn>(dlsym(library, "BASS_StreamCreateURL"));
    const auto error_code =
        reinterpret_cast<bass::ErrorGetCodeFn>(dlsym(library, "BASS_ErrorGetCode"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(error_code, nullptr);
    const std::string path = audio.make(ogg_piece);
    // The library itself refuses a path, a file URL and the fd scheme, each with the illegal error
    // code.
    for (const std::string& address : {path, "file://" + path, std::string("fd://0")}) {
        EXPECT_EQ(create(address.c_str(), 0, 0, nullptr, nullptr), 0u) << address;
        EXPECT_EQ(error_code(), bass::error_illegal) << address;
    }
    dlclose(library);
}

TEST_F(AudioLibraryTest, OpeningAndFreeingLeavesNoThreadsOrDescriptors)
{
    // One cycle first, so what the libraries set up once for the process is counted as before.
    engine.close_stream(open(ogg_piece, true));
    // The baselines are taken after the warm-up cycle above.
    const std::size_t threads = count_entries("/proc/self/task");
    const std::size_t descriptors = count_entries("/proc/self/fd");
    for (int cycle = 0; cycle < 20; ++cycle) {
        // Alternates HTTP and file opens over 20 cycles, playing each stream before closing it.
        const std::uint32_t stream = open(ogg_piece, cycle % 2 == 0);
        ASSERT_NE(stream, 0u);
        engine.play(stream);
        ASSERT_TRUE(engine.close_stream(stream));
    }
    // Thread counts are polled because threads may finish after close_stream returns. Descriptors
    // are compared at once.
    EXPECT_TRUE(poll_until([&] { return count_entries("/proc/self/task") == threads; }));
    EXPECT_EQ(count_entries("/proc/self/fd"), descriptors);
}

TEST(AudioEngineLoading, AMissingLibraryIsAFailedStart)
{
    // init fails when the library path does not exist, and later calls on that engine return 0.
    AudioEngine engine("/nonexistent/libbass.so");
    EXPECT_FALSE(engine.init());
    EXPECT_EQ(engine.open_stream("http://127.0.0.1:1/a.mp3"), 0u);
    EXPECT_EQ(engine.length(0), 0u);
}

TEST(AudioEngineLoading, ASecondStartSucceedsToo)
{
    AudioEngine engine{audio_library_path()};
    EXPECT_TRUE(engine.init(0));
    // Calling init a second time on an engine that has already started also returns true.
    EXPECT_TRUE(engine.init(0));
}

} // namespace
