#pragma once

#include <QUiLoader>

// Loads the window definitions, making the kit's own list widgets (ColumnList, IconList: views
// over the kit's models) where a definition names them; every other control is Qt's own.
class KitUiLoader : public QUiLoader
{
public:
    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override;
};
