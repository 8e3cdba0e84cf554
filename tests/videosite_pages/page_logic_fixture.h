#pragma once

#include "services/workers.h"
#include "support/fake_kit.h"
#include "support/fake_video_site.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"
#include "videosite/input_hint.h"
#include "videosite/video_lookup_view.h"
#include "videosite/video_site_client.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A tip a page showed through its view.
struct RecordedTip
{
    bool success = false;
    std::string text;
    bool operator==(const RecordedTip&) const = default;
};
using ShownTips = std::vector<RecordedTip>;

// The success tip `text` alone, and the failure tip.
inline ShownTips success_tip(const std::string& text)
{
    return {{true, text}};
}
inline ShownTips failure_tip(const std::string& text)
{
    return {{false, text}};
}

// The texts of the tips the fake kit showed after the first `read`, oldest first; `read` moves
// past them.
inline std::vector<std::string> tips_shown_since(FakeKit& kit, int& read)
{
    std::vector<std::string> texts;
    for (;; ++read) {
        const std::string text = kit.fake("分组框_弹出提示_copy" + std::to_string(read + 1)).text();
        if (text.empty())
            return texts;
        texts.push_back(text);
    }
}

// Records what a lookup page shows on the controls every such page has (`View` is the page's
// view) and keeps its handlers, so the test acts as the user.
template <typename View> class RecordingLookupView : public View
{
public:
    void show_input(const std::string& text, bool hint) override { inputs.push_back({text, hint}); }
    void enable_parse(bool enabled) override { parse_enabled.push_back(enabled); }
    void show_tip(bool success, const std::string& text) override
    {
        tips.push_back({success, text});
    }
    void show_in_folder(const std::string& path) override { shown_in_folder.push_back(path); }
    void on_parse(std::function<void(const std::string&)> handler) override
    {
        parse = std::move(handler);
    }
    void on_input_focus(std::function<void(bool, const std::string&)> handler) override
    {
        input_focus = std::move(handler);
    }
    void on_save(std::function<void()> handler) override { save = std::move(handler); }
    void on_open_folder(std::function<void()> handler) override
    {
        open_folder = std::move(handler);
    }

    std::vector<HintedText> inputs;
    std::vector<bool> parse_enabled;
    ShownTips tips;
    std::vector<std::string> shown_in_folder;
    std::function<void(const std::string&)> parse;
    std::function<void(bool, const std::string&)> input_focus;
    std::function<void()> save;
    std::function<void()> open_folder;
};

// A lookup page of the video-site tab alone, behind a recording view, against the fake site: the
// kit only carries the loads' results, which wait until the test runs them; `folder_` is the
// page's save folder.
template <typename RecordingView> class LookupPageTest : public testing::Test
{
protected:
    // Runs the posted results until `done` holds.
    bool run_until(const std::function<bool()>& done)
    {
        return wait_until([this, &done] {
            kit_.run_posted();
            return done();
        });
    }
    // Runs the posted results until the parse button is enabled again.
    bool wait_parse_done()
    {
        return run_until(
            [this] { return !view_.parse_enabled.empty() && view_.parse_enabled.back(); });
    }
    // Asks for a lookup of `input` as the user does and waits for the answer; the tips it raised.
    ShownTips parse(const std::string& input)
    {
        view_.tips.clear();
        view_.parse(input);
        EXPECT_TRUE(wait_parse_done());
        return view_.tips;
    }
    ShownTips save()
    {
        view_.tips.clear();
        view_.save();
        return view_.tips;
    }
    std::string folder() const { return folder_.path().string() + "/"; }

    FakeVideoSite site_;
    FakeKit kit_;
    Workers workers_;
    TempDir folder_;
    SiteAccount account_;
    VideoSiteClient client_{account_, site_.base_url(), site_.base_url(), site_.base_url()};
    RecordingView view_;
};
