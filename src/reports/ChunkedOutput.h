#pragma once

#include <QByteArray>
#include <QIODevice>

namespace rs {

// Buffers an export and writes it out in chunks, so a long report never sits whole in memory.
class ChunkedOutput {
public:
    explicit ChunkedOutput(QIODevice& out) : m_out(out) {}
    void put(const QByteArray& bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() > (1 << 20))
            flush();
    }
    void flush()
    {
        if (!m_buffer.isEmpty() && m_out.write(m_buffer) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
    }
    // True when every write so far went through.
    bool ok() const { return !m_failed; }

private:
    QIODevice& m_out;
    QByteArray m_buffer;
    bool m_failed = false;
};

} // namespace rs
