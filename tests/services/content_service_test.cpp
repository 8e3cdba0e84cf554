/*
 * Tests ContentService over one content tree, read both from disk and through a web server. It
 * covers reading values and function answers, resolving addresses, giving nothing when the service
 * cannot be reached, keeping disk reads inside a file base, and replacing a file only when a whole
 * answer arrives. Every test that takes a tree runs the same checks on both bases, so the two back
 * ends must agree.
 */
#include "services/content_service.h"
#include "support/content_tree.h"

#include <gtest/gtest.h>

namespace {

struct Base
{
    const char* kind;
    std::string address;
};

// The same tree read straight from disk and through the web server.
std::vector<Base> bases_of(const ContentTree& tree)
{
    // Both addresses name the same tree, so any difference in results comes from the back end
    // alone.
    return {{"file", tree.file_base()}, {"http", tree.http_base()}};
}

} // namespace

TEST(ContentService, ReadsValuesFunctionsAndTheUpdatePage)
{
    ContentTree tree;
    // The value is stored with a trailing CRLF and read back without it.
    tree.put("values/version.txt", "1.0.2109.9\r\n");
    tree.put("values/loginimg.txt", "images/login.png");
    // The newline is dropped from a function's answer. An empty argument reads the file named "_",
    // as the Get_Update call below shows.
    tree.put("functions/Get_Update/_.txt", "0123456789ABCDEF0123456789ABCDEF\n");
    tree.put("functions/Get_Advertising/1.txt", "[{\"title\":\"a\"}]");
    tree.put("tarnel/update/up.html", "Incremental Updating:[2021-09-10]\n");
    for (const auto& base : bases_of(tree)) {
        const ContentService service(base.address);
        EXPECT_TRUE(service.reachable()) << base.kind;
        EXPECT_EQ(service.value("version"), "1.0.2109.9") << base.kind;
        EXPECT_EQ(service.value("loginimg"), "images/login.png") << base.kind;
        // A value with no file gives an empty string, not an error.
        EXPECT_EQ(service.value("updateurl"), "") << base.kind;
        EXPECT_EQ(service.call("Get_Update", ""), "0123456789ABCDEF0123456789ABCDEF") << base.kind;
        EXPECT_EQ(service.call("Get_Advertising", "1"), "[{\"title\":\"a\"}]") << base.kind;
        // An argument with no file of its own gives an empty answer.
        EXPECT_EQ(service.call("Get_Advertising", "2"), "") << base.kind;
        // Unlike values and calls, the update page keeps its trailing newline. value_or turns an
        // absent page into "none", which fails the comparison.
        EXPECT_EQ(service.update_page().value_or("none"), "Incremental Updating:[2021-09-10]\n")
            << base.kind;
    }
}

TEST(ContentService, ResolvesAddressesWithoutSchemeAgainstTheBase)
{
    // The base lacks a trailing slash, and base() adds one.
    const ContentService service("http://127.0.0.1:1/content");
    EXPECT_EQ(service.base(), "http://127.0.0.1:1/content/");
    EXPECT_EQ(service.resolve("images/a.png"), "http://127.0.0.1:1/content/images/a.png");
    // A leading slash still resolves under the base path, not the host root. Addresses with a
    // scheme, file: among them, come back unchanged.
    EXPECT_EQ(service.resolve("/images/a.png"), "http://127.0.0.1:1/content/images/a.png");
    EXPECT_EQ(service.resolve("https://example.org/a.png"), "https://example.org/a.png");
    EXPECT_EQ(service.resolve("file:///etc/passwd"), "file:///etc/passwd");
}

TEST(ContentService, UnreachableServiceGivesNothing)
{
    TempDir empty;
    TestHttpServer stopped;
    // The server is started only to get a real port and is then stopped, so the address refuses
    // connections.
    stopped.start();
    const std::string dead_http = stopped.base_url() + "/";
    stopped.server().stop();
    // One base is a file base whose folder does not exist, and the other is the dead web address.
    for (const std::string& base : {"file://" + (empty / "Content").string() + "/", dead_http}) {
        const ContentService service(base);
        EXPECT_FALSE(service.reachable()) << base;
        EXPECT_EQ(service.value("version"), "") << base;
        EXPECT_EQ(service.call("Get_Update", ""), "") << base;
    }
}

TEST(ContentService, DiskIsReadOnlyInsideAFileBase)
{
    ContentTree tree;
    tree.put("images/a.png", "picture");
    // A file beside the tree, which no address may reach.
    std::ofstream(tree.folder().parent_path() / "secret.txt") << "secret";
    const std::string secret = "file://" + (tree.folder().parent_path() / "secret.txt").string();

    // Both services read the same tree. Only the disk one could touch files beside it.
    const ContentService from_disk(tree.file_base());
    const ContentService from_web(tree.http_base());
    struct Case
    {
        const char* name;
        const ContentService& service;
        std::string address;
        std::optional<std::string> expected;
    };
    // Escapes through "..", file addresses outside the tree, file addresses given to a web base,
    // and other schemes all give nullopt.
    const Case cases[] = {
        {"relative inside", from_disk, "images/a.png", "picture"},
        {"file address inside", from_disk, tree.file_base() + "images/a.png", "picture"},
        {"relative escape", from_disk, "../secret.txt", std::nullopt},
        {"nested escape", from_disk, "images/../../secret.txt", std::nullopt},
        {"file address outside", from_disk, secret, std::nullopt},
        {"web base, file address", from_web, secret, std::nullopt},
        {"web base, relative", from_web, "images/a.png", "picture"},
        {"web base, missing file", from_web, "images/none.png", std::nullopt},
        {"other scheme", from_web, "ftp://127.0.0.1/a.png", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.service.fetch(c.address), c.expected) << c.name;
}

// Fetched to a file, the bytes replace the file only when all of them could be had within the
// limit; anything else leaves the old file and nothing beside it.
TEST(ContentService, FetchToFileReplacesTheFileOnlyWithAWholeAnswer)
{
    ContentTree tree;
    tree.put("images/a.png", "picture");
    std::ofstream(tree.folder().parent_path() / "secret.txt") << "secret";
    struct Case
    {
        const char* name;
        std::string address;
        std::size_t max_bytes;
        bool replaced;
    };
    // "picture" is 7 bytes, so a limit of 7 is met and a limit of 6 is not: the limit counts as
    // reached only when exceeded. The "faults" addresses are expected to fail on both bases.
    const Case cases[] = {
        {"whole", "images/a.png", 7, true},
        {"past the limit", "images/a.png", 6, false},
        {"missing", "images/none.png", 100, false},
        {"escape", "../secret.txt", 100, false},
        {"a folder", "images", 100, false},
        {"cut short", "faults/cut-short/x", 1 << 20, false},
        {"endless", "faults/endless/x", 1 << 20, false},
    };
    for (const auto& base : bases_of(tree)) {
        const ContentService service(base.address);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(base.kind) + ": " + c.name);
            TempDir folder;
            const auto path = folder / "a.png";
            // The old content lets a rejected fetch be told apart from one that replaced the file.
            std::ofstream(path) << "old";
            EXPECT_EQ(service.fetch_to_file(c.address, path.string(), c.max_bytes), c.replaced);
            EXPECT_EQ(file_text(path), c.replaced ? "picture" : "old");
            // Exactly one entry in the folder means no partial or temporary file was left beside
            // the target.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                    std::filesystem::directory_iterator()),
                      1);
        }
    }
}
