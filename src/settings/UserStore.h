#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace rs {

// The per-user settings store of one application ("Reelshelf1"), section "Settings": named text
// values, numbers as decimal text. On Linux an INI file under the user's config folder.
class UserStore {
public:
    // The store in an explicit file (tests use a temporary one).
    explicit UserStore(const QString& filePath);
    // The user's own store: <config folder>/<organisation>/<application>.ini, e.g.
    // UserStore(QStringLiteral("Reelshelf"), state.storeName).
    UserStore(const QString& organisation, const QString& application);
    ~UserStore();
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

    // The stored text, or fallback when the value is absent.
    QString value(const QString& name, const QString& fallback = QString()) const;
    bool contains(const QString& name) const;
    void setValue(const QString& name, const QString& text);
    void setValue(const QString& name, int number);
    // Writes pending values to disk; false when the store cannot be written.
    bool sync();
    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace rs
