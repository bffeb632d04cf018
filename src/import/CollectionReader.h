#pragma once

#include "import/ImportRecord.h"

#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <memory>

namespace rs {

enum class CollectionFormat { Tellico, Gcstar };

// Reads the video titles of another collection program's file, one at a time: a Tellico file (a
// ".tc" ZIP holding tellico.xml, or the bare XML) of a video collection, or a GCstar ".gcs" file of
// films. Values with several entries (genres, cast) are joined with ", ". DTDs are never fetched and
// entity declarations are refused, so a crafted file cannot expand itself. Failures throw
// ImportError with a message for the user.
class CollectionReader {
public:
    explicit CollectionReader(const QString& path);
    ~CollectionReader();

    CollectionFormat format() const { return m_format; }
    bool next(ImportRecord& record);
    qint64 size() const { return m_size; }
    qint64 bytesRead() const;

    // True when the file is a ZIP archive or an XML document, so it is read as a collection file.
    static bool looksLikeCollection(const QString& path);

private:
    class ZipEntry;

    QXmlStreamReader::TokenType readNext();
    [[noreturn]] void fail(const QString& what) const;
    void readHeader();
    QString readText();
    QString readRows(const QString& rowName, const QString& cellName);
    void readTellicoFields();
    bool nextTellico(ImportRecord& record);
    bool nextGcstar(ImportRecord& record);

    QString m_name;
    QFile m_file;
    std::unique_ptr<ZipEntry> m_zip;
    QXmlStreamReader m_xml;
    CollectionFormat m_format = CollectionFormat::Tellico;
    qint64 m_size = 0;
    QString m_volumeField; // a Tellico field that holds the volume number, if the file has one
};

} // namespace rs
