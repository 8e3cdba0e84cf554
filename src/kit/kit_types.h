#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The values the window kit's operations take and give. Texts are UTF-8; pictures are the bytes
// of a picture file (PNG, JPEG, BMP, GIF, ...); colours are 0xAARRGGBB. Rows, cells, items,
// pages and buttons count from 0; -1 means "none".

using Argb = std::uint32_t;

struct KitRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window-opening animation: the window slides in from `offset` pixels away from its place
// (sideways for style 2, vertically otherwise) and fades in from `start_alpha` (0..255) over
// `duration_ms`, easing out; `reverse` plays it backwards (the window leaves). `easing` picks the
// curve by number; every value eases out.
struct WindowAnimation
{
    int duration_ms = 1000;
    int style = 1;
    int easing = 19;
    int offset = -300;
    int start_alpha = 70;
    bool fade = true;
    bool slide = true;
    bool reverse = false;
};

// A timed movement: `on_step` receives the values from `from` to `to` in `steps` equal steps
// (the last one is exactly `to`), one every `interval_ms`; `on_end` runs once after the last step.
struct MotionTask
{
    int from = 0;
    int to = 0;
    int steps = 10;
    int interval_ms = 15;
    std::function<void(int value)> on_step;
    std::function<void()> on_end;
};

// The kit's two fonts: the normal one (12 px) and the large one (14 px) of the download titles.
enum class KitFont { Normal, Large };

// What a cell of an icon-list row shows. A data cell is never drawn; it only carries text.
enum class CellKind { Text, Picture, Button, ProgressBar, ColorBlock, Data };

// One cell of the rows of an icon list (search tiles, download rows, wallpaper tiles), placed
// inside the row's rectangle. Made with the named constructors below.
struct CellLayout
{
    CellKind kind = CellKind::Text;
    KitRect rect;
    KitFont font = KitFont::Normal;
    Argb color = 0xFF000000; // text colour of a text cell, fill of a colour block
    bool centered = false;   // text centred instead of left-aligned
    std::string skin;        // style of a progress bar or button cell

    static CellLayout text(const KitRect& rect, KitFont font = KitFont::Normal,
                           Argb color = 0xFF000000, bool centered = false)
    {
        return {CellKind::Text, rect, font, color, centered, {}};
    }
    static CellLayout picture(const KitRect& rect)
    {
        return {CellKind::Picture, rect, KitFont::Normal, 0, false, {}};
    }
    static CellLayout button(const KitRect& rect, const std::string& skin)
    {
        return {CellKind::Button, rect, KitFont::Normal, 0xFF000000, false, skin};
    }
    static CellLayout progress_bar(const KitRect& rect, const std::string& skin)
    {
        return {CellKind::ProgressBar, rect, KitFont::Normal, 0, false, skin};
    }
    static CellLayout color_block(const KitRect& rect, Argb color)
    {
        return {CellKind::ColorBlock, rect, KitFont::Normal, color, false, {}};
    }
    static CellLayout data() { return {CellKind::Data, {}, KitFont::Normal, 0, false, {}}; }
};

// A picture already decoded and scaled for its cell, made by UiKit::prepare_picture on a worker
// so the window only draws it. What it holds is the kit's own.
class PreparedPicture
{
public:
    virtual ~PreparedPicture() = default;
};

// A row handed to add_rows: its cell texts, its height (0 keeps the list's default), and the
// cells that get a text colour or a picture as they are added. A picture given with its prepared
// form is drawn from that; otherwise its bytes are decoded when it is first drawn.
struct ListRow
{
    struct CellColor
    {
        int cell = 0;
        Argb color = 0xFF000000;
    };
    struct CellPicture
    {
        int cell = 0;
        std::string bytes;
        std::shared_ptr<const PreparedPicture> prepared = nullptr;
    };

    std::vector<std::string> cells;
    int height = 0;
    std::vector<CellColor> colors;
    std::vector<CellPicture> pictures;
};

struct MenuItem
{
    std::string icon;  // picture bytes
    std::string title; // empty: a separator
};

// How a pop-up menu looks: item height, icon size, text colour, hover colour and its skin.
struct MenuStyle
{
    int item_height = 32;
    int icon_size = 24;
    Argb text_color = 0xFF000000;
    Argb highlight_color = 0xFFD3D3D3;
    std::string skin;
};

// A short note shown beside a control for a while, then removed by the kit.
struct TipBox
{
    std::string text;
    int width = 135;
    int height = 24;
    int duration_ms = 3000;
    Argb background = 0xFFD3D3D3;
    Argb text_color = 0xFF000000;
};

// Key codes reported by on_key_up: Enter (either key), Escape, Tab, Backspace, Space; letters
// and digits as their upper-case ASCII codes; 0 for any other key.
constexpr int kit_key_enter = 13;
