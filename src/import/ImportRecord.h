#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <stdexcept>

namespace rs {

// The seven fields a title is imported into, in table order.
enum class ImportField { Skip = -1, Title = 0, Stars, Category, Media, Volume, Location, Notes };
inline constexpr int kImportFieldCount = 7;

// Field limits of the editor; Notes is long text, kept up to a size no note reaches by hand.
inline constexpr std::array<int, kImportFieldCount> kImportFieldLimits{50, 100, 50, 50, 5, 15, 65536};

// The table column names, in ImportField order.
const std::array<QString, kImportFieldCount>& importFieldNames();

// One title as read from a collection file, before it is cut to the field limits.
using ImportRecord = std::array<QString, kImportFieldCount>;

// A file that cannot be imported: the message says why, in the user's terms.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Files larger than this are refused before reading: no catalogue comes near it.
inline constexpr qint64 kImportMaxFileBytes = qint64(1) << 30;
// A single value longer than this is taken for a damaged or foreign file.
inline constexpr qsizetype kImportMaxFieldChars = 65536;

} // namespace rs
