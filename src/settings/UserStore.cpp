/*
 * Keeps named text values in one section of an INI file through QSettings. The two constructors
 * differ only in how the file is chosen; reads and writes put the same section prefix before the
 * name.
 */
#include "settings/UserStore.h"

#include <QSettings>

namespace rs {

namespace {
const QString kSection = QStringLiteral("Settings/");
}

UserStore::UserStore(const QString& filePath) : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

UserStore::UserStore(const QString& organisation, const QString& application)
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation, application))
{
}

UserStore::~UserStore() = default;

QString UserStore::value(const QString& name, const QString& fallback) const
{
    const QVariant v = m_settings->value(kSection + name);
    // A value stored as empty text is still valid, so it comes back empty and not as the fallback.
    return v.isValid() ? v.toString() : fallback;
}

bool UserStore::contains(const QString& name) const { return m_settings->contains(kSection + name); }

void UserStore::setValue(const QString& name, const QString& text) { m_settings->setValue(kSection + name, text); }

void UserStore::setValue(const QString& name, int number) { setValue(name, QString::number(number)); }

bool UserStore::sync()
{
    m_settings->sync();
    // QSettings keeps the first error it met, so an earlier failure also gives false here.
    return m_settings->status() == QSettings::NoError;
}

QString UserStore::fileName() const { return m_settings->fileName(); }

} // namespace rs
