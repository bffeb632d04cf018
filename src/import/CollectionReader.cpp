/*
 * Pulls film records one by one out of Tellico or GCstar XML, read straight from a file or
 * unpacked in chunks from a ZIP. The constructor reads as far as the collection element, which
 * settles m_format, and next() goes on from there. Every token passes through readNext(), which
 * feeds the parser and turns its errors into exceptions. readText(), readRows() and
 * readTellicoFields() are called on a start tag and return once its end tag is consumed; the loops
 * that call them rely on this to find their own end.
 */
#include "import/CollectionReader.h"

#include "common/Platform.h"

#include <QFileInfo>
#include <zip.h>

namespace rs {

namespace {

const QString kTellicoEntry = QStringLiteral("tellico.xml");

QString joined(const QStringList& values) { return values.join(QStringLiteral(", ")); }

// "volume" counts anywhere in the text, as in "Volume No.", but "vol" only as the whole text, so
// that "Revolver" is not taken for a volume field.
bool isVolumeName(const QString& text)
{
    return text.contains(QStringLiteral("volume"), Qt::CaseInsensitive)
           || text.compare(QStringLiteral("vol"), Qt::CaseInsensitive) == 0;
}

} // namespace

// tellico.xml inside a ".tc" archive, read in chunks.
class CollectionReader::ZipEntry {
public:
    explicit ZipEntry(const QString& path, const QString& shownName)
    {
        int error = 0;
        m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_archive)
            throw ImportError(QStringLiteral("'") + shownName + QStringLiteral("' is not a readable ZIP archive."));
        // The entry is found in any folder of the archive and in any letter case, so
        // "Films/Tellico.XML" will do.
        const zip_int64_t index = zip_name_locate(m_archive, "tellico.xml", ZIP_FL_NOCASE | ZIP_FL_NODIR);
        zip_stat_t st;
        if (index < 0 || zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
            throw ImportError(QStringLiteral("'") + shownName
                              + QStringLiteral("' holds no tellico.xml: it is not a Tellico file."));
        // An archive need not state the unpacked size. Without it this check is passed over,
        // m_size becomes 0, and the running total in read() has to enforce the limit.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(kImportMaxFileBytes))
            throw ImportError(QStringLiteral("'") + shownName
                              + QStringLiteral("' is too large to be a collection file (over 1 GB)."));
        m_size = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : 0;
        m_entry = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
        if (!m_entry)
            throw ImportError(QStringLiteral("'") + shownName + QStringLiteral("' cannot be unpacked: ")
                              + QString::fromUtf8(zip_strerror(m_archive)));
    }
    ~ZipEntry()
    {
        // The entry is read through the archive, so it is closed first; zip_discard() then closes
        // the archive without writing anything back.
        if (m_entry)
            zip_fclose(m_entry);
        if (m_archive)
            zip_discard(m_archive);
    }
    // The next chunk; empty at the end. A damaged entry (bad CRC, truncated) throws.
    QByteArray read(const QString& shownName)
    {
        QByteArray chunk(256 * 1024, Qt::Uninitialized);
        const zip_int64_t n = zip_fread(m_entry, chunk.data(), static_cast<zip_uint64_t>(chunk.size()));
        if (n < 0)
            throw ImportError(QStringLiteral("'") + shownName + QStringLiteral("' is damaged: ")
                              + QString::fromUtf8(zip_file_strerror(m_entry)));
        // Counts unpacked bytes, so an entry that grows beyond its stated size is still stopped at
        // the limit.
        m_read += n;
        if (m_read > kImportMaxFileBytes)
            throw ImportError(QStringLiteral("'") + shownName
                              + QStringLiteral("' is too large to be a collection file (over 1 GB)."));
        chunk.truncate(static_cast<qsizetype>(n));
        return chunk;
    }
    qint64 size() const { return m_size; }
    qint64 bytesRead() const { return m_read; }

private:
    zip_t* m_archive = nullptr;
    zip_file_t* m_entry = nullptr;
    qint64 m_size = 0;
    qint64 m_read = 0;
};

// Looks only at the first bytes, so any ZIP passes; the constructor finds out whether it holds a
// tellico.xml. A file that is empty or cannot be opened gives false.
bool CollectionReader::looksLikeCollection(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.peek(4096);
    // A ZIP archive or any XML document: a text table never starts with "<".
    QByteArray text = head;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    return head.startsWith("PK\x03\x04") || text.trimmed().startsWith('<');
}

CollectionReader::CollectionReader(const QString& path) : m_name(fileNamePart(path)), m_file(path)
{
    if (!QFileInfo(path).isFile())
        throw ImportError(QStringLiteral("'") + m_name + QStringLiteral("' is not a file."));
    if (!m_file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("Unable to read '") + m_name + QStringLiteral("'."));
    // For a ZIP this is the packed size, used for the first limit check only; the unpacked size
    // replaces it below, so that size() and bytesRead() count the same kind of bytes.
    m_size = m_file.size();
    if (m_size > kImportMaxFileBytes)
        throw ImportError(QStringLiteral("'") + m_name
                          + QStringLiteral("' is too large to be a collection file (over 1 GB)."));
    // peek() leaves the position at the start, so the parser still gets the whole file. A ZIP is
    // opened again by libzip from its path, and the parser then has no device: readNext() hands it
    // the data.
    if (m_file.peek(4) == "PK\x03\x04") {
        m_file.close();
        m_zip = std::make_unique<ZipEntry>(path, m_name);
        m_size = m_zip->size();
    } else {
        m_xml.setDevice(&m_file);
    }
    // With namespaces on, name() is the part after any prefix, which the comparisons below expect.
    // Both settings must be in place before readHeader() reads the first token.
    m_xml.setNamespaceProcessing(true);
    m_xml.setEntityExpansionLimit(1024);
    readHeader();
}

CollectionReader::~CollectionReader() = default;

// For bare XML this is how far the file has been read into the parser's buffer, which can be
// beyond the current element.
qint64 CollectionReader::bytesRead() const { return m_zip ? m_zip->bytesRead() : m_file.pos(); }

void CollectionReader::fail(const QString& what) const
{
    throw ImportError(QStringLiteral("'") + m_name + QStringLiteral("' cannot be imported: ") + what);
}

QXmlStreamReader::TokenType CollectionReader::readNext()
{
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        // A DOCTYPE without entity declarations passes. The entities built into XML need no
        // declaration and go on working.
        if (token == QXmlStreamReader::DTD && !m_xml.entityDeclarations().isEmpty())
            fail(QStringLiteral("the file declares entities of its own."));
        if (token != QXmlStreamReader::Invalid)
            return token;
        // Running out of data is an error the parser can recover from: after addData() it resumes
        // where it stopped. A ZIP gets even its first chunk this way, as the parser starts with
        // nothing. An empty chunk means the entry is over, so the document really is cut short.
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && m_zip) {
            const QByteArray chunk = m_zip->read(m_name);
            if (!chunk.isEmpty()) {
                m_xml.addData(chunk);
                continue;
            }
        }
        fail(QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(m_xml.errorString()));
    }
}

void CollectionReader::readHeader()
{
    // The document element says which program wrote the file and what it collects.
    while (readNext() != QXmlStreamReader::StartElement) {
        if (m_xml.atEnd())
            fail(QStringLiteral("the file is empty."));
    }
    // The view points into the parser's storage and is good only until the next token is read.
    const QStringView root = m_xml.name();
    if (root == u"tellico") {
        m_format = CollectionFormat::Tellico;
        // Tellico nests the collection inside its root element. Reading stops on that start tag,
        // so next() begins with what the collection holds.
        while (readNext() != QXmlStreamReader::StartElement || m_xml.name() != u"collection") {
            if (m_xml.tokenType() == QXmlStreamReader::EndDocument)
                fail(QStringLiteral("it holds no collection."));
        }
        if (m_xml.attributes().value(QLatin1String("type")) != u"3")
            fail(QStringLiteral("it is not a video collection."));
    } else if (root == u"collection") {
        m_format = CollectionFormat::Gcstar;
        if (m_xml.attributes().value(QLatin1String("type")) != u"GCfilms")
            fail(QStringLiteral("it is not a collection of films."));
    } else {
        fail(QStringLiteral("it is neither a Tellico nor a GCstar file."));
    }
}

// Must be called on a start tag; callers also use it to skip an element they do not want. For a
// title made of "The ", a nested element with "Big", and " Sleep", depth goes 1, 2, 1, 0 and the
// result is "The Big Sleep".
QString CollectionReader::readText()
{
    // The text of the current element; nested elements add their text.
    QString text;
    int depth = 1;
    while (depth > 0) {
        switch (readNext()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += m_xml.text();
            // Tested after each piece, so an overlong value is given up while it is still being
            // gathered.
            if (text.size() > kImportMaxFieldChars)
                fail(QStringLiteral("a value is longer than %1 characters.").arg(kImportMaxFieldChars));
            break;
        case QXmlStreamReader::EndDocument: fail(QStringLiteral("the file ends too early."));
        default: break;
        }
    }
    return text.trimmed();
}

// The cast rows (Ann, Nurse) and (Ben, Doctor) give "Ann, Ben". Each row takes depth to 2 and its
// end tag back to 1; the cells leave it alone, because readText() consumes their end tags. With an
// empty cellName the row itself holds the text and depth stays at 1.
QString CollectionReader::readRows(const QString& rowName, const QString& cellName)
{
    // Rows of cells (Tellico tables and lists, GCstar lines): the first cell of every row, joined.
    QStringList values;
    int depth = 1;
    bool firstCell = false;
    while (depth > 0) {
        switch (readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth == 1 && m_xml.name() == rowName) {
                firstCell = true;
                if (cellName.isEmpty()) {
                    const QString v = readText();
                    if (!v.isEmpty())
                        values << v;
                    break;
                }
                ++depth;
            } else if (depth == 2 && m_xml.name() == cellName && firstCell) {
                // Cleared before the text is looked at, so a row whose first cell is empty adds
                // nothing and its second cell does not move up.
                firstCell = false;
                const QString v = readText();
                if (!v.isEmpty())
                    values << v;
            } else {
                // Later cells and unknown elements are read and dropped; their end tags, left
                // unread, would upset depth.
                readText();
            }
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::EndDocument: fail(QStringLiteral("the file ends too early."));
        default: break;
        }
    }
    return joined(values);
}

void CollectionReader::readTellicoFields()
{
    // A custom field named or titled like "volume" carries the volume number.
    int depth = 1;
    while (depth > 0) {
        switch (readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // The first match wins. Entries hold the value in an element called by the field's
            // name, so the name is stored even when only the title matched.
            if (m_xml.name() == u"field" && m_volumeField.isEmpty()) {
                const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
                const QString title = m_xml.attributes().value(QLatin1String("title")).toString();
                if (name != u"_default" && (isVolumeName(name) || isVolumeName(title)))
                    m_volumeField = name;
            }
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::EndDocument: fail(QStringLiteral("the file ends too early."));
        default: break;
        }
    }
}

bool CollectionReader::next(ImportRecord& record)
{
    // The readers set only what the file has, so values of the previous title would otherwise
    // remain in a reused record.
    record.fill(QString());
    return m_format == CollectionFormat::Tellico ? nextTellico(record) : nextGcstar(record);
}

bool CollectionReader::nextTellico(ImportRecord& record)
{
    for (;;) {
        const QXmlStreamReader::TokenType token = readNext();
        if (token == QXmlStreamReader::EndDocument)
            return false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // The volume is recognised only in entries that come after this element.
        if (m_xml.name() == u"fields") {
            readTellicoFields();
            continue;
        }
        if (m_xml.name() != u"entry")
            continue;
        QString comments, plot;
        // Each child is consumed whole in the body, so the first end tag seen here is the entry's
        // own.
        while (readNext() != QXmlStreamReader::EndElement) {
            if (m_xml.tokenType() != QXmlStreamReader::StartElement)
                continue;
            const QString name = m_xml.name().toString();
            auto field = [&](ImportField f) { record[static_cast<int>(f)] = readText(); };
            if (name == u"title")
                field(ImportField::Title);
            else if (name == u"casts")
                record[int(ImportField::Stars)] = readRows(QStringLiteral("cast"), QStringLiteral("column"));
            else if (name == u"genres")
                record[int(ImportField::Category)] = readRows(QStringLiteral("genre"), QString());
            else if (name == u"medium")
                field(ImportField::Media);
            else if (name == u"location")
                field(ImportField::Location);
            else if (!m_volumeField.isEmpty() && name == m_volumeField)
                field(ImportField::Volume);
            else if (name == u"comments")
                comments = readText();
            else if (name == u"plot")
                plot = readText();
            else
                readText();
        }
        record[int(ImportField::Notes)] = comments.isEmpty() ? plot : comments;
        return true;
    }
}

bool CollectionReader::nextGcstar(ImportRecord& record)
{
    for (;;) {
        const QXmlStreamReader::TokenType token = readNext();
        if (token == QXmlStreamReader::EndDocument)
            return false;
        if (token != QXmlStreamReader::StartElement || m_xml.name() != u"item")
            continue;
        // These belong to the item's start tag and are taken before the loop below moves on. A
        // missing attribute gives an empty string. Nothing here sets the volume, so it stays
        // empty.
        const QXmlStreamAttributes attrs = m_xml.attributes();
        record[int(ImportField::Title)] = attrs.value(QLatin1String("title")).toString().trimmed();
        record[int(ImportField::Media)] = attrs.value(QLatin1String("format")).toString().trimmed();
        record[int(ImportField::Location)] = attrs.value(QLatin1String("location")).toString().trimmed();
        QString comment, synopsis;
        // A child of no interest must still be read, or its end tag would end the item early.
        while (readNext() != QXmlStreamReader::EndElement) {
            if (m_xml.tokenType() != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = m_xml.name();
            if (name == u"actors")
                record[int(ImportField::Stars)] = readRows(QStringLiteral("line"), QStringLiteral("col"));
            else if (name == u"genre")
                record[int(ImportField::Category)] = readRows(QStringLiteral("line"), QStringLiteral("col"));
            else if (name == u"comment")
                comment = readText();
            else if (name == u"synopsis")
                synopsis = readText();
            else
                readText();
        }
        record[int(ImportField::Notes)] = comment.isEmpty() ? synopsis : comment;
        return true;
    }
}

} // namespace rs
