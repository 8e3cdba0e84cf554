/*
 * Checks that shell_open hands its target to a fake xdg-open and reports through its callback,
 * only after the event loop runs, whether the target was opened. The cases cover success, a
 * failing handler, no xdg-open and an empty target.
 */
#include "platform/shell.h"
#include "support/fake_programs.h"
#include "support/qt_test_application.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

TEST(ShellOpen, ReportsWhetherTheHandlerOpenedTheTarget)
{
    ensure_qt_application();
    struct Case
    {
        const char* what;
        std::string target;
        int xdg_open_exit; // -1: no xdg-open at all
        bool opened;
    };
    const Case cases[] = {
        {"opened", "https://example.invalid/a b", 0, true},
        {"no handler for it", "smb://example.invalid/share", 4, false},
        {"no xdg-open", "https://example.invalid/", -1, false},
        {"nothing to open", "", 0, false},
    };
    for (const auto& c : cases) {
        FakePrograms programs;
        // An exit of -1 adds no fake program, which is the case with no xdg-open at all.
        if (c.xdg_open_exit >= 0)
            programs.add("xdg-open", c.xdg_open_exit);
        std::optional<bool> outcome;
        shell_open(c.target, [&](bool opened) { outcome = opened; });
        // The callback must not run during the call itself, only later from the event loop.
        EXPECT_FALSE(outcome.has_value()) << c.what << ": reported before it ended";
        ASSERT_TRUE(pump_events_until([&] { return outcome.has_value(); })) << c.what;
        EXPECT_EQ(*outcome, c.opened) << c.what;
        // The target reaches the handler as one argument, untouched.
        EXPECT_EQ(programs.arguments("xdg-open"),
                  c.xdg_open_exit >= 0 && !c.target.empty() ? c.target + "\n" : "")
            << c.what;
    }
}
