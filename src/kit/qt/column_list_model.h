#pragma once

#include "kit/window_kit.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QString>
#include <optional>
#include <vector>

// The rows of a column list, kept as plain values: every cell's text, picture bytes and text
// colour, every row's height and check. A picture is decoded only when its cell is first drawn,
// and the decoded picture is kept with the cell.
class ColumnListModel : public QAbstractTableModel
{
public:
    // The row check, drawn by the list's delegate instead of Qt's own check box.
    static constexpr int check_role = Qt::UserRole + 1;
    // The picture file's bytes of a cell.
    static constexpr int picture_role = Qt::UserRole + 2;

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

    QString text(int row, int column) const;
    void set_text(int row, int column, const QString& text);
    QByteArray picture(int row, int column) const;
    void set_picture(int row, int column, const QByteArray& bytes);
    void set_color(int row, int column, const QColor& color);
    bool checked(int row) const;
    void set_checked(int row, bool checked);

private:
    struct Cell
    {
        QString text;
        QByteArray picture;
        std::optional<QColor> color;
        mutable QIcon icon; // made from `picture` when first asked for
    };
    struct Row
    {
        std::vector<Cell> cells;
        int height = 0;
        bool checked = false;
    };

    Row make_row(ListRow&& given) const;
    QByteArray shared_picture(const std::string& bytes, int column) const;
    const Cell* cell(int row, int column) const;
    Cell* cell(int row, int column);
    void changed(int row, int column, int role);

    std::vector<QString> titles_;
    std::vector<Row> rows_;
};
