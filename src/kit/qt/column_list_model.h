#pragma once

#include "kit/window_kit.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <string>
#include <vector>

// The rows of a column list, kept as the program gave them: every cell's text, picture bytes and
// text colour, every row's height and check. A batch handed over is taken as it is, with no work
// per row (a whole batch given to an empty list is taken over without even a copy), so a list of
// 100,000 rows is filled within a frame of the window thread; texts are converted when a cell is
// drawn, and a picture becomes an icon only when its cell is first drawn, kept with its row.
class ColumnListModel : public QAbstractTableModel
{
public:
    // The row check, drawn by the list's delegate instead of Qt's own check box.
    static constexpr int check_role = Qt::UserRole + 1;

    explicit ColumnListModel(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Returns the new column's index.
    int add_column(const QString& title);
    void set_title(int column, const QString& title);

    // Returns the index of the first added row, -1 when `rows` is empty.
    int append(std::vector<ListRow> rows);
    void remove(int row);
    void clear();

    std::string text(int row, int column) const;
    void set_text(int row, int column, const std::string& text);
    std::string picture(int row, int column) const;
    void set_picture(int row, int column, const std::string& bytes);
    void set_color(int row, int column, Argb color);
    bool checked(int row) const;
    void set_checked(int row, bool checked);

private:
    // What a row has beside the ListRow it was given: its check and the icons made for its
    // pictures, in the order of the row's pictures, once they are first drawn.
    struct RowState
    {
        bool checked = false;
        std::vector<QIcon> icons;
    };

    bool valid(int row, int column) const;
    const ListRow& row_at(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    ListRow& row_at(int row) { return rows_[static_cast<std::size_t>(row)]; }
    RowState& state_at(int row) const;
    const ListRow::CellPicture* picture_of(int row, int column) const;
    QIcon icon_of(int row, int column) const;
    void changed(int row, int column, int role);

    std::vector<QString> titles_;
    // The rows as given, and beside them what each row has beyond that.
    std::vector<ListRow> rows_;
    // Only as long as the last row given a state: rows past it have none yet.
    mutable std::vector<RowState> states_;
};
