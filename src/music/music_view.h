#pragma once

#include <functional>
#include <string>
#include <vector>

// What the user has filled in on the music page's search form when asking for a search: the
// entries chosen in the source box and in the kind box (-1 when none) and the input box's text.
struct MusicSearchForm
{
    int source = -1;
    int kind = -1;
    std::string input;
};

// The music page's search form as the page shows it: the source box, the kind box, the input box
// with its grey hint, and the search button. The results list is the page's MusicList.
class MusicView
{
public:
    virtual ~MusicView() = default;

    // Fills the boxes with their entries and chooses the first of each.
    virtual void show_choices(const std::vector<std::string>& sources,
                              const std::vector<std::string>& kinds) = 0;
    // Shows `text` in the input box: grey when it is the hint, black when it is the user's.
    virtual void show_input(const std::string& text, bool hint) = 0;
    // The search button is enabled or not.
    virtual void enable_search(bool enabled) = 0;

    // The user asked for a search: the search button, or Enter in the input box.
    virtual void on_search(std::function<void(MusicSearchForm)> handler) = 0;
    // The input box gained or lost the focus; `text` is what it holds then.
    virtual void
    on_input_focus(std::function<void(bool gained, const std::string& text)> handler) = 0;
};
