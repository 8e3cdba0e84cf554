#include "platform/ini_file.h"

#include <QSettings>
#include <QString>
#include <QStringList>

std::string read_ini_value(const std::string& path, const std::string& key)
{
    const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    // Qt reads an unquoted value with a comma as a list; put it back together.
    return settings.value(QString::fromStdString(key)).toStringList().join(u',').toStdString();
}

bool write_ini_value(const std::string& path, const std::string& key, const std::string& value)
{
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}
