#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace rs {

enum class TextEncoding { Utf8, Windows1252 };

struct CsvOptions {
    std::optional<TextEncoding> encoding; // nullopt: detected from the first bytes
    std::optional<QChar> separator;       // nullopt: detected from the first lines
};

// Reads comma-, semicolon- or tab-separated text one record at a time, as spreadsheets write it:
// UTF-8 (with or without a byte-order mark) or Windows-1252, any line ends, "quoted" fields with
// doubled quotes and line breaks inside. Only a small window of the file is in memory at a time.
// Failures throw ImportError with a message for the user.
class CsvReader {
public:
    explicit CsvReader(const QString& path, const CsvOptions& options = {});

    TextEncoding encoding() const { return m_encoding; }
    QChar separator() const { return m_separator; }
    // The next record's fields; false at the end of the file. Blank lines are skipped.
    bool next(QStringList& record);
    qint64 size() const { return m_size; }
    qint64 bytesRead() const { return m_consumed; }

    // Detection on the first bytes of a file, for the dialog's defaults.
    static TextEncoding detectEncoding(const QByteArray& head);
    static QChar detectSeparator(const QString& head);

private:
    bool fill();

    QFile m_file;
    qint64 m_size = 0;
    qint64 m_consumed = 0;
    TextEncoding m_encoding = TextEncoding::Utf8;
    QChar m_separator = u',';
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    QString m_text;
    qsizetype m_pos = 0;
    bool m_eof = false;
};

} // namespace rs
