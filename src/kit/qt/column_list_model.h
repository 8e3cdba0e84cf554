#pragma once

#include "kit/window_kit.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <memory>
#include <string>
#include <vector>

// The rows of a column list, kept as the program gave them: every cell's text, picture bytes and
// text colour, every row's height and check. The rows handed over are kept as they are (a whole
// batch given to an empty list is taken over without a copy); texts are converted when a cell is
// drawn; a picture is decoded only when its cell is first drawn and is then kept with the cell.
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
    // A picture of a cell: the file's bytes, shared with the rows that show the same picture.
    struct Picture
    {
        int cell = 0;
        std::shared_ptr<const std::string> bytes;
        mutable QIcon icon; // made from the bytes when first asked for
    };
    // What a row has beside the ListRow it was given: its pictures and its check.
    struct RowState
    {
        std::vector<Picture> pictures;
        bool checked = false;
    };

    void keep(ListRow& given, RowState& state, const RowState* above) const;
    static std::shared_ptr<const std::string> shared_picture(std::string&& bytes, int cell,
                                                             const RowState* above);
    bool valid(int row, int column) const;
    const ListRow& row_at(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    ListRow& row_at(int row) { return rows_[static_cast<std::size_t>(row)]; }
    const RowState& state_at(int row) const { return states_[static_cast<std::size_t>(row)]; }
    RowState& state_at(int row) { return states_[static_cast<std::size_t>(row)]; }
    const Picture* picture_of(int row, int column) const;
    void changed(int row, int column, int role);

    std::vector<QString> titles_;
    // The rows as given, their pictures moved out into `states_`, which runs beside them.
    std::vector<ListRow> rows_;
    std::vector<RowState> states_;
};
