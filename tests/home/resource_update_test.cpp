#include "data/md5.h"
#include "home/resource_update.h"
#include "services/content_service.h"
#include "support/content_tree.h"
#include "support/faulty_answer.h"

#include <QSettings>
#include <QString>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// One file of the update list: its name, the backslash-separated folder it belongs in, its MD5 in
// hex as md5_hex gives it by default, and the address to fetch it from, either absolute or
// relative to the service base.
struct Row
{
    std::string name;
    std::string folder;
    std::string md5;
    std::string address;
};

// The update list page as the service publishes it: one table row per file, each cell on its own
// line after "\r\n" and six spaces.
std::string update_page(const std::string& date, const std::vector<Row>& rows)
{
    // The date sits inside the Incremental Updating marker, which
    // PageWithoutDateAndNoStoredDateDoesNothing cuts out to test a page with no date.
    std::string page = "<html><body><p>Incremental Updating:[" + date + "]</p>\r\n<table>\r\n";
    for (const auto& row : rows) {
        page += "<tr>\r\n";
        for (const std::string& cell : {row.name, row.folder, std::string("1 KB"),
                                        std::string("2021-09-10"), row.md5, row.address})
            page += "      <td>" + cell + "</td>\r\n";
        page += "      </tr>\r\n";
    }
    return page + "</table></body></html>\r\n";
}

// Gives an empty string when Update.ini or its key is absent.
std::string stored_date(const TempDir& run)
{
    const QSettings settings(QString::fromStdString((run / "Configuration/Update.ini").string()),
                             QSettings::IniFormat);
    return settings.value("Resources/Date").toString().toStdString();
}

void store_date(const TempDir& run, const std::string& date)
{
    QSettings settings(QString::fromStdString((run / "Configuration/Update.ini").string()),
                       QSettings::IniFormat);
    settings.setValue("Resources/Date", QString::fromStdString(date));
}

// Creates the parent folders first, so files can be placed at any depth.
void put_file(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every regular file under `folder`, with its content.
std::map<std::string, std::string> files_under(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // Keys are paths relative to folder, so the comparison does not depend on where the temporary
    // folder was made.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] = file_text(entry.path());
    }
    return files;
}

std::vector<std::string> run_update(const ContentTree& tree, const TempDir& run)
{
    std::vector<std::string> status;
    run_resource_update(
        ContentService(tree.http_base()),
        [&status](const std::string& text) { status.push_back(text); }, run.path().string());
    return status;
}

} // namespace

TEST(ResourceUpdate, SameDateTouchesNothing)
{
    ContentTree tree;
    tree.put("skin/a.png", "new a");
    tree.put("tarnel/update/up.html",
             update_page("2021-09-10", {{"a.png", "\\Skin\\Image\\", md5_hex("new a"),
                                         tree.http_url("skin/a.png")}}));
    TempDir run;
    // When the stored date equals the page's date, the pass stops before any row: no status, no
    // request, and the old file stays even though its digest differs.
    store_date(run, "2021-09-10");
    put_file(run / "Skin/Image/a.png", "old a");

    EXPECT_TRUE(run_update(tree, run).empty());
    EXPECT_EQ(file_text(run / "Skin/Image/a.png"), "old a");
    EXPECT_EQ(tree.requests("skin/a.png"), 0);
}

TEST(ResourceUpdate, CurrentFilesOnlyStoreTheNewDate)
{
    ContentTree tree;
    tree.put("tarnel/update/up.html",
             update_page("2021-09-10", {{"a.png", "\\Skin\\Image\\", md5_hex("a"), "skin/a.png"},
                                        {"b.ex", "\\Skin\\Kernel\\", md5_hex("b"), "skin/b.ex"}}));
    TempDir run;
    store_date(run, "2021-01-01");
    put_file(run / "Skin/Image/a.png", "a");
    put_file(run / "Skin/Kernel/b.ex", "b");

    // Both local files already match their digests, so nothing is fetched, yet each row still
    // reports its status (50%, then 100%) and the new date is stored.
    const auto status = run_update(tree, run);

    EXPECT_EQ(status, (std::vector<std::string>{"正在加载资源数据 50%", "正在加载资源数据 100%"}));
    EXPECT_EQ(tree.requests("skin/a.png") + tree.requests("skin/b.ex"), 0);
    EXPECT_EQ(stored_date(run), "2021-09-10");
}

TEST(ResourceUpdate, RowsAreWrittenOnlyInsideSkin)
{
    const std::string bytes = "new file";
    const std::string md5 = md5_hex(bytes);
    struct Case
    {
        const char* name;
        Row row;
        const char* served_as; // "" empty body, nullptr missing on the server
        std::string before;    // content of "Skin/old.png" before the pass
        int fetches;
        std::map<std::string, std::string> after; // every file of the run dir afterwards
        bool date_stored;
    };
    // Digests are compared as text: in the lower-case case the file already holds the right bytes,
    // yet it is fetched again and the date is not stored. Rows in other folders count as done, but
    // rows that climb out of Skin count as failures.
    const Case cases[] = {
        {"missing subfolder is created",
         {"n.png", "\\Skin\\Image\\New\\", md5, "skin/n.png"},
         "x",
         "old",
         1,
         {{"Skin/old.png", "old"}, {"Skin/Image/New/n.png", bytes}},
         true},
        {"lower-case digest fetches again and never matches",
         {"old.png", "\\Skin\\", md5_hex(bytes, false), "skin/n.png"},
         "x",
         bytes,
         1,
         {{"Skin/old.png", bytes}},
         false},
        {"download with another digest keeps the file",
         {"old.png", "\\Skin\\", md5_hex("other"), "skin/n.png"},
         "x",
         "old",
         1,
         {{"Skin/old.png", "old"}},
         false},
        {"cut-short download keeps the file",
         {"old.png", "\\Skin\\", md5, "faults/cut-short/n.png"},
         "x",
         "old",
         1,
         {{"Skin/old.png", "old"}},
         false},
        {"error page keeps the file",
         {"old.png", "\\Skin\\", md5_hex(error_page_body), "faults/error-page/n.png"},
         "x",
         "old",
         1,
         {{"Skin/old.png", "old"}},
         false},
        {"other folders are ignored",
         {"n.png", "\\Data\\", md5, "skin/n.png"},
         "x",
         "old",
         0,
         {{"Skin/old.png", "old"}},
         true},
        {"climbing out of Skin is refused",
         {"n.png", "\\Skin\\..\\..\\", md5, "skin/n.png"},
         "x",
         "old",
         0,
         {{"Skin/old.png", "old"}},
         false},
        {"climbing by the name is refused",
         {"..\\..\\n.png", "\\Skin\\", md5, "skin/n.png"},
         "x",
         "old",
         0,
         {{"Skin/old.png", "old"}},
         false},
        {"empty download keeps the file",
         {"old.png", "\\Skin\\", md5, "skin/n.png"},
         "",
         "old",
         1,
         {{"Skin/old.png", "old"}},
         false},
        {"failed download keeps the file",
         {"old.png", "\\Skin\\", md5, "skin/n.png"},
         nullptr,
         "old",
         1,
         {{"Skin/old.png", "old"}},
         false},
    };
    for (const auto& c : cases) {
        ContentTree tree;
        if (c.served_as != nullptr)
            tree.put("skin/n.png", *c.served_as == 0 ? "" : bytes);
        tree.put("tarnel/update/up.html", update_page("2021-09-10", {c.row}));
        // The run dir sits inside its own temporary folder, so writes beside it show up too.
        TempDir outer;
        const fs::path run_dir = outer / "run";
        put_file(run_dir / "Skin/old.png", c.before);
        std::vector<std::string> status;
        run_resource_update(
            ContentService(tree.http_base()),
            [&status](const std::string& text) { status.push_back(text); }, run_dir.string());

        // Update.ini is checked for presence and then removed from the map, so expected lists only
        // the other files, each prefixed with run/.
        auto files = files_under(outer.path());
        const std::string settings = "run/Configuration/Update.ini";
        EXPECT_EQ(files.count(settings) == 1, c.date_stored) << c.name;
        files.erase(settings);
        std::map<std::string, std::string> expected;
        for (const auto& [name, content] : c.after)
            expected["run/" + name] = content;
        EXPECT_EQ(files, expected) << c.name;
        // Requests are counted by the row's address, so a refused row must show 0 fetches.
        EXPECT_EQ(tree.requests(c.row.address), c.fetches) << c.name;
        ASSERT_FALSE(status.empty()) << c.name;
        // With a single row, the first status is 100% even when that row fails.
        EXPECT_EQ(status.front(), "正在加载资源数据 100%") << c.name;
    }
}

TEST(ResourceUpdate, PageWithoutDateAndNoStoredDateDoesNothing)
{
    ContentTree tree;
    std::string page = update_page("2021-09-10", {{"n.png", "\\Skin\\", "", "skin/n.png"}});
    const std::string marker = "Incremental Updating:[2021-09-10]";
    // Cutting the marker leaves a page with no date; with no stored date either, the pass returns
    // at once and creates neither the Skin folder nor Update.ini.
    page.erase(page.find(marker), marker.size());
    tree.put("tarnel/update/up.html", page);
    tree.put("skin/n.png", "n");
    TempDir run;

    EXPECT_TRUE(run_update(tree, run).empty());
    EXPECT_FALSE(fs::exists(run / "Skin"));
    EXPECT_FALSE(fs::exists(run / "Configuration/Update.ini"));
}

TEST(ResourceUpdate, UnreachablePageChangesNothing)
{
    // Nothing is served at the update page path, so the request fails, and the stored date and the
    // file must stay as they were.
    ContentTree tree;
    TempDir run;
    store_date(run, "2021-09-10");
    put_file(run / "Skin/old.png", "old");

    EXPECT_TRUE(run_update(tree, run).empty());
    EXPECT_EQ(stored_date(run), "2021-09-10");
    EXPECT_EQ(file_text(run / "Skin/old.png"), "old");
}
