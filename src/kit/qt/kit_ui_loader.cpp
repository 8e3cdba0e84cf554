#include "kit/qt/kit_ui_loader.h"

#include "kit/qt/column_list.h"

QWidget* KitUiLoader::createWidget(const QString& class_name, QWidget* parent, const QString& name)
{
    if (class_name != QLatin1String("QTreeWidget")) {
        return QUiLoader::createWidget(class_name, parent, name);
    }
    auto* list = new ColumnList(parent);
    list->setObjectName(name);
    return list;
}
