// The wrapper around the unzip library, the parameter block it hands over, and the texts of
// the "Zip error" box and the result.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "MessageBox.h"
#include "UnzipDll.h"
#include "UpdateEnv.h"

namespace updatetest {
namespace {

TEST(UnzipDllTest, LoadStatesAndErrors) {
    // Before a load is attempted the wrapper reports error 3 and version 0, so a caller can tell
    // "not tried" from the failures below.
    CUnzipDll unloaded(UPDATE_LIBRARY);
    EXPECT_EQ(unloaded.GetVersion(), 0);
    EXPECT_EQ(unloaded.GetError(), 3);

    // A path that cannot be opened gives error 1, apart from error 2 for a library that opens but
    // lacks the entry points.
    CUnzipDll missing("/nonexistent/update.so");
    EXPECT_FALSE(missing.LoadUnzipDll());
    EXPECT_EQ(missing.GetError(), 1);

    CUnzipDll noEntries(UPDATE_NO_ENTRY_POINTS);
    EXPECT_FALSE(noEntries.LoadUnzipDll());
    EXPECT_EQ(noEntries.GetError(), 2);
    EXPECT_FALSE(noEntries.IsUnzipLoaded());

    CUnzipDll unzip(UPDATE_LIBRARY);
    ASSERT_TRUE(unzip.LoadUnzipDll());
    // A second load while loaded succeeds too, so callers need not check IsUnzipLoaded first.
    EXPECT_TRUE(unzip.LoadUnzipDll());
    EXPECT_TRUE(unzip.IsUnzipLoaded());
    EXPECT_EQ(unzip.GetVersion(), UNZIP_LAYOUT_VERSION);
    EXPECT_EQ(unzip.FreeUnzipDll(), 1);
    EXPECT_FALSE(unzip.IsUnzipLoaded());
    // After the free, Extract must fail by its return value and not call through the pointers of a
    // closed library.
    EXPECT_FALSE(unzip.Extract("/nonexistent.clp", "."));
}

TEST(UnzipDllTest, InitParamsFillsTheFixedFields) {
    CUnzipDll unzip(UPDATE_LIBRARY);
    ASSERT_TRUE(unzip.LoadUnzipDll());
    auto* params = static_cast<UnzipParams*>(std::malloc(sizeof(UnzipParams)));
    // The 0x5A fill makes an unwritten field show: one InitParams skipped would hold 0x5A bytes,
    // not the zeros and nulls checked below.
    std::memset(params, 0x5A, sizeof(UnzipParams));
    unzip.InitParams(*params);
    EXPECT_EQ(params->window, nullptr);
    EXPECT_EQ(params->reserved4, 0);
    EXPECT_EQ(params->version, UNZIP_LAYOUT_VERSION);
    EXPECT_EQ(params->callback, &UnzipCallback);
    for (int32_t v : params->reserved16) EXPECT_EQ(v, 0);
    EXPECT_EQ(params->extractFlags[0], 1);
    EXPECT_EQ(params->extractFlags[1], 1);
    EXPECT_EQ(params->fileSpecCount, 0);
    EXPECT_EQ(params->archivePath, nullptr);
    EXPECT_EQ(params->extractMode, 7);
    std::free(params);
}

// A block the library does not understand is reported through the callback, not read.
TEST_F(UpdateTest, TheLibraryRefusesABlockOfAnotherLayout) {
    // The entry point is called directly, past CUnzipDll, so that the version and the count can be
    // given values of the test's choice.
    void* library = ::dlopen(UPDATE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    auto exec = reinterpret_cast<UnzDllExecFn>(::dlsym(library, "UnzDllExec"));
    ASSERT_NE(exec, nullptr);
    auto* params = static_cast<UnzipParams*>(std::calloc(1, sizeof(UnzipParams)));
    std::string archive = (start_ / "update.clp").string();
    WriteZip(archive, {{"new", "x"}});
    char pattern[UNZIP_FILE_SPEC_SIZE] = "*.*";
    params->callback = UnzipCallback;
    params->archivePath = archive.data();
    params->fileSpecs[0] = pattern;
    const struct {
        int32_t version;
        int32_t count;
    } cases[] = {{UNZIP_LAYOUT_VERSION + 1, 1}, {0, 1}, {UNZIP_LAYOUT_VERSION, -1}, {UNZIP_LAYOUT_VERSION, 4097}};
    // Two cases have a wrong version with a valid count, two the right version with a count just
    // outside the range, -1 and 4097. Either field alone must cause the refusal.
    for (const auto& c : cases) {
        params->version = c.version;
        params->fileSpecCount = c.count;
        messages_.clear();
        EXPECT_NE(exec(params), 0);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].rfind("Zip error 1:\n", 0), 0u) << messages_[0];
    }
    // With no block there is no callback to report through, so only the return value is checked.
    EXPECT_NE(exec(nullptr), 0);
    std::free(params);
    ::dlclose(library);
}

TEST(UnzipDllTest, ZipErrorBoxTextIsCutAtOneKilobyte) {
    EXPECT_EQ(FormatZipError(5, "damaged"), "Zip error 5:\ndamaged");
    // "Zip error 5:\n" is 13 bytes; 1,023 bytes and the end mark fill the buffer.
    std::string ascii = FormatZipError(5, std::string(2000, 'a').c_str());
    EXPECT_EQ(ascii, "Zip error 5:\n" + std::string(1010, 'a'));
    // A cut inside a three-byte character drops the whole character.
    std::string korean;
    for (int i = 0; i < 400; ++i) korean += "한";
    std::string cut = FormatZipError(5, korean.c_str());
    // The prefix leaves 1,010 bytes for text. 336 characters take 1,008, and the two bytes left
    // over would hold only part of the next one.
    EXPECT_EQ(cut.size(), 13u + 1008u);  // 336 whole characters
    EXPECT_EQ(cut.substr(13, 6), "한한");
    EXPECT_EQ(cut.substr(cut.size() - 3), "한");
}

TEST(UnzipDllTest, ResultTextIsCutAt255Characters) {
    std::string korean;
    for (int i = 0; i < 300; ++i) korean += "업";
    // The limit counts characters, not bytes: 300 characters of three bytes become 255, which is
    // 765 bytes.
    EXPECT_EQ(CutToCharacters(korean, 255).size(), 255u * 3);
    EXPECT_EQ(CutToCharacters(std::string(255, 'a'), 255), std::string(255, 'a'));
    EXPECT_EQ(CutToCharacters(std::string(256, 'a'), 255), std::string(255, 'a'));
}

TEST(UnzipDllTest, CallbackShowsOnlyErrors) {
    // Static, so that the lambda below can reach it without a capture; cleared because it outlives
    // a single run of the test.
    static std::vector<std::string> shown;
    shown.clear();
    MessageBoxFn saved = gMessageBox;
    gMessageBox = [](const std::string& text) { shown.push_back(text); };
    UnzipCallbackInfo info{};
    std::strcpy(info.message, "progress");
    // The zeroed info has error code 0, so this message is taken as progress and no box appears.
    EXPECT_EQ(UnzipCallback(&info), 0);
    info.errorCode = -7;
    std::strcpy(info.message, "broken");
    EXPECT_EQ(UnzipCallback(&info), 0);
    // A message without its end mark is read up to the end of the field.
    std::memset(info.message, 'm', sizeof info.message);
    EXPECT_EQ(UnzipCallback(&info), 0);
    // Put back before the ASSERT, which would leave the function on failure and keep the test's
    // hook in place.
    gMessageBox = saved;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Zip error -7:\nbroken");
    // The prefix with -7 is 14 bytes and the end mark one more, leaving 1,009 of the 1,024 bytes
    // for the message.
    EXPECT_EQ(shown[1], "Zip error -7:\n" + std::string(1024 - 15, 'm'));
}

}  // namespace
}  // namespace updatetest
