#include "kit/qt/icon_list.h"

#include "kit/qt/control_style.h"
#include "kit/qt/control_values.h"
#include "kit/qt/kit_fonts.h"
#include "kit/qt/picture_view.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The widget of one row, holding its cells in layout order.
class CellRow : public QWidget
{
public:
    std::vector<QWidget*> cells;
};

QLabel* make_text(QWidget* parent, const CellLayout& layout)
{
    auto* label = new QLabel(parent);
    label->setFont(kit_font(layout.font));
    label->setAlignment(layout.centered ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Cells two lines high (titles) wrap; one-line cells clip.
    label->setWordWrap(layout.rect.height >= 2 * label->fontMetrics().height());
    control_style::set_text_color(label, layout.color);
    return label;
}

QWidget* make_widget(QWidget* parent, const CellLayout& layout)
{
    switch (layout.kind) {
    case CellKind::Text:
        return make_text(parent, layout);
    case CellKind::Picture: {
        // Pictures keep their aspect ratio inside their cell (a wide cover is not squeezed).
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    case CellKind::Button: {
        auto* button = new QPushButton(parent);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QString::fromStdString(layout.skin));
        return button;
    }
    case CellKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setStyleSheet(QString::fromStdString(layout.skin));
        return bar;
    }
    case CellKind::ColorBlock: {
        auto* block = new QLabel(parent);
        control_style::set_background_color(block, layout.color);
        return block;
    }
    case CellKind::Data:
        break;
    }
    auto* data = new QLabel(parent);
    data->setVisible(false);
    return data;
}

} // namespace

IconList* IconList::of(QListWidget* list)
{
    if (auto* icons = list->findChild<IconList*>(QString(), Qt::FindDirectChildrenOnly)) {
        return icons;
    }
    return new IconList(list);
}

IconList::IconList(QListWidget* list) : QObject(list), list_(list) {}

void IconList::set_layout(std::vector<CellLayout> cells, QSize row_size)
{
    cells_ = std::move(cells);
    row_size_ = row_size;
}

int IconList::insert_row(const std::vector<std::string>& texts)
{
    auto* item = new QListWidgetItem(list_);
    item->setSizeHint(row_size_);
    auto* row_widget = new CellRow;
    row_widget->setFixedSize(row_size_);
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        row_widget->cells.push_back(make_cell(row_widget, cells_[index], static_cast<int>(index)));
    }
    list_->setItemWidget(item, row_widget);
    const int row = list_->row(item);
    for (std::size_t index = 0; index < texts.size(); ++index) {
        set_text(row, static_cast<int>(index), texts[index]);
    }
    return row;
}

int IconList::add_rows(const std::vector<ListRow>& rows)
{
    int first = -1;
    for (const ListRow& given : rows) {
        const int row = insert_row(given.cells);
        first = first < 0 ? row : first;
        for (const ListRow::CellColor& color : given.colors) {
            set_color(row, color.cell, color.color);
        }
        for (const ListRow::CellPicture& picture : given.pictures) {
            set_picture(row, picture.cell, picture.bytes);
        }
    }
    return first;
}

QWidget* IconList::make_cell(QWidget* row_widget, const CellLayout& layout, int cell)
{
    QWidget* widget = make_widget(row_widget, layout);
    const KitRect& r = layout.rect;
    widget->setGeometry(r.left, r.top, r.width, r.height);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        connect(button, &QPushButton::clicked, this,
                [this, row_widget, cell] { emit cell_clicked(row_of(row_widget), cell); });
    }
    return widget;
}

QWidget* IconList::cell(int row, int cell) const
{
    QListWidgetItem* item = list_->item(row);
    const auto* row_widget = item ? dynamic_cast<CellRow*>(list_->itemWidget(item)) : nullptr;
    if (!row_widget || cell < 0 || cell >= static_cast<int>(row_widget->cells.size())) {
        return nullptr;
    }
    return row_widget->cells[static_cast<std::size_t>(cell)];
}

const CellLayout* IconList::layout_of(int cell) const
{
    return cell >= 0 && cell < static_cast<int>(cells_.size())
               ? &cells_[static_cast<std::size_t>(cell)]
               : nullptr;
}

int IconList::row_of(const QWidget* row_widget) const
{
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->itemWidget(list_->item(row)) == row_widget) {
            return row;
        }
    }
    return -1;
}

std::string IconList::text(int row, int cell) const
{
    const QWidget* widget = this->cell(row, cell);
    return widget ? control_values::text(widget) : std::string();
}

void IconList::set_text(int row, int cell, const std::string& text)
{
    if (QWidget* widget = this->cell(row, cell)) {
        control_values::set_text(widget, text);
    }
}

std::string IconList::picture(int row, int cell) const
{
    const QWidget* widget = this->cell(row, cell);
    return widget ? picture_view::get(widget) : std::string();
}

void IconList::set_picture(int row, int cell, const std::string& bytes)
{
    if (QWidget* widget = this->cell(row, cell)) {
        picture_view::set(widget, bytes);
    }
}

void IconList::set_color(int row, int cell, Argb color)
{
    QWidget* widget = this->cell(row, cell);
    const CellLayout* layout = layout_of(cell);
    if (!widget || !layout) {
        return;
    }
    if (layout->kind == CellKind::ColorBlock) {
        control_style::set_background_color(widget, color);
    } else {
        control_style::set_text_color(widget, color);
    }
}

void IconList::set_value(int row, int cell, int value)
{
    if (QWidget* widget = this->cell(row, cell)) {
        control_values::set_position(widget, value);
    }
}

void IconList::set_checked(int row, int cell, bool checked)
{
    if (QWidget* widget = this->cell(row, cell)) {
        control_values::set_checked(widget, checked);
    }
}
