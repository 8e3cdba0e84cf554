#include "music/music_list.h"

#include "kit/row_list_view.h"

#include <algorithm>

namespace {

// The list's columns, in the order they are shown.
enum class MusicColumn { Picture, Title, Author };

constexpr int cell(MusicColumn column)
{
    return static_cast<int>(column);
}

constexpr int row_height = 50;
constexpr Argb playable_color = 0xFF000000;
// A song that cannot be played or downloaded is greyed.
constexpr Argb unavailable_color = 0xFFA0A0A0;

Argb text_color(const MusicTrack& track)
{
    return track.unavailable.empty() ? playable_color : unavailable_color;
}

ListRow row_of(const MusicTrack& track)
{
    const Argb color = text_color(track);
    ListRow row{{},
                row_height,
                {{cell(MusicColumn::Title), color}, {cell(MusicColumn::Author), color}},
                {{cell(MusicColumn::Picture), track.picture}}};
    row.cells.resize(3);
    row.cells[cell(MusicColumn::Title)] = track.title;
    row.cells[cell(MusicColumn::Author)] = track.author;
    return row;
}

} // namespace

MusicList::MusicList(ColumnListView& list) : list_(list)
{
    list_.insert_column("", 60, 32);
    list_.insert_column("音乐名称", 500);
    list_.insert_column("作者", 200);
}

void MusicList::show(std::vector<MusicTrack> tracks)
{
    list_.clear_rows();
    tracks_.clear();
    append(std::move(tracks));
}

void MusicList::append(std::vector<MusicTrack> tracks)
{
    std::vector<ListRow> rows;
    rows.reserve(tracks.size());
    for (MusicTrack& track : tracks) {
        rows.push_back(row_of(track));
        tracks_.push_back(std::move(track));
    }
    list_.add_rows(std::move(rows));
}

void MusicList::replace_from(int first, std::vector<MusicTrack> tracks)
{
    first = std::clamp(first, 0, size());
    while (size() > first + static_cast<int>(tracks.size())) {
        list_.delete_row(size() - 1);
        tracks_.pop_back();
    }
    std::vector<MusicTrack> added;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const int row = first + static_cast<int>(i);
        if (row >= size()) {
            added.push_back(std::move(tracks[i]));
            continue;
        }
        const MusicTrack& track = tracks[i];
        list_.set_cell_text(row, cell(MusicColumn::Title), track.title);
        list_.set_cell_text(row, cell(MusicColumn::Author), track.author);
        list_.set_cell_picture(row, cell(MusicColumn::Picture), track.picture);
        for (MusicColumn column : {MusicColumn::Title, MusicColumn::Author})
            list_.set_cell_color(row, cell(column), text_color(track));
        tracks_[static_cast<std::size_t>(row)] = std::move(tracks[i]);
    }
    append(std::move(added));
}

int MusicList::current_row() const
{
    const int row = list_.current_row();
    return row >= 0 && row < size() ? row : -1;
}

void MusicList::select(int row)
{
    list_.set_current_row(row);
    list_.scroll_to_row(row);
}
