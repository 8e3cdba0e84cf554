#pragma once

#include <QUiLoader>

// Loads the window definitions, making a column list (a view over the kit's own model) wherever a
// definition places a tree widget; every other control is Qt's own.
class KitUiLoader : public QUiLoader
{
public:
    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override;
};
