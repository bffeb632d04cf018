#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <optional>
#include <string>

namespace rs {

enum class TextEncoding { Utf8, Windows1252 };

struct CsvOptions {
    std::optional<TextEncoding> encoding; // nullopt: detected from the first bytes
    std::optional<QChar> separator;       // nullopt: detected from the first lines; else ASCII, no quote
                                          // or line end (std::invalid_argument otherwise)
};

// One record's fields as the file's bytes (in its encoding), quotes already resolved.
class CsvRecord {
public:
    qsizetype size() const { return m_ends.size(); }
    QByteArrayView field(qsizetype i) const
    {
        const qsizetype from = i == 0 ? 0 : m_ends[i - 1];
        return QByteArrayView(m_text.data() + from, m_ends[i] - from);
    }

private:
    friend class CsvReader;
    std::string m_text;
    QVarLengthArray<qsizetype, 16> m_ends;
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
    // The same without decoding: the fields stay in the file's encoding.
    bool next(CsvRecord& record);
    qint64 size() const { return m_size; }
    qint64 bytesRead() const { return m_consumed; }

    // A field of a record as text.
    QString decode(QByteArrayView field) const;

    // Detection on the first bytes of a file, for the dialog's defaults.
    static TextEncoding detectEncoding(const QByteArray& head);
    static QChar detectSeparator(const QString& head);

private:
    bool fill();
    bool nextByte(char& c);
    void checkLength(const CsvRecord& record, qsizetype fieldStart) const;

    QFile m_file;
    qint64 m_size = 0;
    qint64 m_consumed = 0;
    TextEncoding m_encoding = TextEncoding::Utf8;
    QChar m_separator = u',';
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_eof = false;
    bool m_started = false;
    CsvRecord m_scratch;
};

} // namespace rs
