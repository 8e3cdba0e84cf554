/*
 * Checks that home_link keeps absolute http and https addresses as written, whatever the case of
 * the scheme, and joins relative addresses, with or without a leading slash, under the path of the
 * content base. It gives an empty string for the file, smb, mailto and javascript schemes, for an
 * address with no host, for an empty address, and for any relative address when the base is a file
 * folder. The second test shows that load_home_items applies the same rule to each entry it loads.
 */
#include "home/home_content.h"
#include "home/home_link.h"
#include "services/content_service.h"
#include "support/content_tree.h"

#include <gtest/gtest.h>

TEST(HomeLink, OnlyWebAddressesAfterResolvingAgainstTheContentBase)
{
    const ContentService web("http://127.0.0.1:9/content");
    const ContentService disk("file:///opt/tarnel/Content/");
    struct Case
    {
        const ContentService& service;
        const char* address;
        std::string link;
    };
    const Case cases[] = {
        {web, "https://example.org/a?b=1", "https://example.org/a?b=1"},
        {web, "HTTP://example.org/", "HTTP://example.org/"},
        {web, "news/1.html", "http://127.0.0.1:9/content/news/1.html"},
        {web, "/news/1.html", "http://127.0.0.1:9/content/news/1.html"},
        {web, "file:///etc/passwd", ""},
        {web, "smb://example.org/share", ""},
        {web, "mailto:someone@example.org", ""},
        {web, "javascript:alert(1)", ""},
        {web, "https://", ""},
        {web, "", ""},
        {disk, "news/1.html", ""},
        {disk, "https://example.org/", "https://example.org/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(home_link(c.service, c.address), c.link) << c.address;
}

TEST(HomeLink, LoadedEntriesKeepOnlyTheirWebAddress)
{
    ContentTree tree;
    tree.put("p.png", "picture");
    const std::string answer = "["
                               "{\"imgurl\":\"p.png\",\"title\":\"a\",\"url\":\"news/1.html\"},"
                               "{\"imgurl\":\"p.png\",\"title\":\"b\",\"url\":\"file:///etc\"}]";
    TempDir run;
    const auto items =
        load_home_items(HomeList::PictureText, answer, home_picture_folder(run.path().string()),
                        ContentService(tree.http_base()), [](const std::string&) {});
    // A refused address keeps its entry in the list with an empty url; the entry is not dropped.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].url, tree.http_url("news/1.html"));
    EXPECT_EQ(items[1].url, "");
}
