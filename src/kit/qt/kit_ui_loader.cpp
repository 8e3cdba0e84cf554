#include "kit/qt/kit_ui_loader.h"

#include "kit/qt/column_list.h"
#include "kit/qt/icon_list.h"

// QUiLoader calls this for every widget a window definition declares. The kit's two list classes
// are made here and anything else is left to Qt.
QWidget* KitUiLoader::createWidget(const QString& class_name, QWidget* parent, const QString& name)
{
    QWidget* made = nullptr;
    if (class_name == QLatin1String("ColumnList")) {
        made = new ColumnList(parent);
    } else if (class_name == QLatin1String("IconList")) {
        made = new IconList(parent);
    } else {
        return QUiLoader::createWidget(class_name, parent, name);
    }
    // The object name from the definition is set so the widget can be found by name like Qt's own
    // controls.
    made->setObjectName(name);
    return made;
}
