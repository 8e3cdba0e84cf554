#pragma once

#include <QUiLoader>

// Loads the window definitions, making a column list wherever a definition places a tree widget
// and an icon list wherever it places a list widget (views over the kit's own models); every
// other control is Qt's own.
class KitUiLoader : public QUiLoader
{
public:
    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override;
};
